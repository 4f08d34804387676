# Writes a C++ source that compiles text files into the program, run at build time as
#   cmake -DOUTPUT=<source> -DHEADER=<header> -DENUM=<enum type> -DFUNCTION=<name> -DFILES=<file,file,...>
#         -P EmbedTexts.cmake
# The source defines "std::string_view FUNCTION(ENUM AList)" (declared in HEADER, inside namespace nuvra):
# the bytes of the file whose place in FILES is the value of AList.

string(REPLACE "," ";" files "${FILES}")
set(arrays "")
set(views "")
set(index 0)
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REPEAT "'[^']*'," 16 row)
  string(REGEX REPLACE "(${row})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "// ${name}, ended by a zero byte.\nconstexpr char cText${index}[] = {\n    ${bytes}'\\0'};\n\n")
  string(APPEND views "    {cText${index}, sizeof(cText${index}) - 1},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}" "// Made at build time by cmake/EmbedTexts.cmake from the text files it names; edit those files.
#include \"${HEADER}\"

#include <cstddef>

namespace nuvra {

namespace {

${arrays}constexpr std::string_view cTexts[] = {
${views}};

}  // namespace

std::string_view ${FUNCTION}(${ENUM} AList) { return cTexts[static_cast<std::size_t>(AList)]; }

}  // namespace nuvra
")
