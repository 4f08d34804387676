#pragma once
// What a macro may own besides its text: the mark of a picture macro, or a row source (unMacrosRows.h).

namespace nuvra {

class TMacro;
class TMacros;

// The base of the value objects a macro owns. Ownership: owned by its macro, which it knows as its owner.
class TMacroValueObject {
 public:
  virtual ~TMacroValueObject() = default;
  TMacro* Owner() const { return FOwner; }
  void SetOwner(TMacro* AOwner) { FOwner = AOwner; }
  // The macro set of the owning macro, or nullptr while the object has no owner.
  TMacros* OwnerMacros() const;

 private:
  TMacro* FOwner = nullptr;
};

// Marks a picture macro: its value is the name of an image file, which HTML texts show inline.
class TMacroPictureValueObject final : public TMacroValueObject {};

}  // namespace nuvra
