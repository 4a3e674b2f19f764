#include "comma_locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace esslc_test {

namespace {

const char* const kCandidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"};

// Probes through setlocale rather than newlocale: newlocale leaks its copy
// of LOCPATH, which the leak checker of sanitizer builds reports.
bool writesCommaDecimal(const char* name) {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  std::string previous = current ? current : "C";
  if (!std::setlocale(LC_NUMERIC, name)) return false;
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 0.5);
  std::setlocale(LC_NUMERIC, previous.c_str());
  return std::string(text) == "0,5";
}

std::string installedLocale() {
  for (const char* name : kCandidates) {
    if (writesCommaDecimal(name)) return name;
  }
  return std::string();
}

// Compiles de_DE from the system's locale sources into a directory of our
// own, so the test needs no root and changes nothing outside it.
bool generateLocale(std::string& whyNot) {
  std::error_code error;
  std::filesystem::path directory = std::filesystem::temp_directory_path(error) / "esslc-test-locales";
  std::filesystem::create_directories(directory, error);
  if (error) {
    whyNot = "cannot create " + directory.string();
    return false;
  }
  std::filesystem::path target = directory / "de_DE.UTF-8";
  std::string command = "localedef -i de_DE -f UTF-8 '" + target.string() + "' >/dev/null 2>&1";
  // An earlier run may have left the compiled locale behind.
  if (!std::filesystem::exists(target / "LC_NUMERIC", error) && std::system(command.c_str()) != 0) {
    whyNot = "no comma-decimal locale is installed and localedef could not build de_DE.UTF-8";
    return false;
  }
  setenv("LOCPATH", directory.c_str(), 1);
  return true;
}

}  // namespace

std::string commaDecimalLocale(std::string& whyNot) {
  std::string name = installedLocale();
  if (!name.empty()) return name;
  if (!generateLocale(whyNot)) return std::string();
  name = installedLocale();
  if (name.empty()) whyNot = "the generated de_DE.UTF-8 locale does not write a decimal comma";
  return name;
}

ScopedNumericLocale::ScopedNumericLocale(const std::string& name) {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  previous_ = current ? current : "C";
  std::setlocale(LC_NUMERIC, name.c_str());
}

ScopedNumericLocale::~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }

}  // namespace esslc_test
