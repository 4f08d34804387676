/*
 * Checks that TGatewaySettings::Read resolves BookingPageFolder from the [Gateway] section, taking
 * relative paths from the settings file's folder.
 */
#include "unGatewaySettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace nuvra {
namespace {

// The booking page's folder of the settings: a relative one is taken from the settings file's folder.
TEST(GatewaySettingsTest, BookingPageFolderIsTakenFromTheSettingsFilesFolder) {
  // The process ID keeps test runs that share a temporary folder apart.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("gateway-settings-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  const std::string file = (root / "gateway.ini").string();
  struct TCase {
    const char* Line;
    std::string Folder;
  };
  // Backslashes count as separators, so "..\\shared" climbs to the parent folder; absolute paths
  // stay as they are, and a missing or empty entry gives an empty folder.
  const TCase cases[] = {
      {"", ""},
      {"BookingPageFolder=", ""},
      {"BookingPageFolder=pages/booking", (root / "pages" / "booking").string()},
      {"BookingPageFolder=..\\shared\\booking", (root.parent_path() / "shared" / "booking").string()},
      {"BookingPageFolder=/srv/booking", "/srv/booking"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    // The temporary stream is closed at the end of this statement, so Read sees the whole file.
    std::ofstream(file) << "[Gateway]\n" << c.Line << "\n";
    EXPECT_EQ(TGatewaySettings::Read(file).BookingPageFolder, c.Folder);
  }
  // An empty file name reads no file and gives an empty folder.
  EXPECT_EQ(TGatewaySettings::Read("").BookingPageFolder, "");
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace nuvra
