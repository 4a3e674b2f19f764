// A locale whose decimal separator is a comma, for checking that numbers in
// the object code never follow the process locale.
#pragma once

#include <string>

namespace esslc_test {

// The name of an installed comma-decimal locale, or of one generated into a
// private directory (pointed to by LOCPATH) when none is installed; empty
// when neither works, with the reason in whyNot.
std::string commaDecimalLocale(std::string& whyNot);

// Sets the process locale's number format for the life of the object.
class ScopedNumericLocale {
 public:
  explicit ScopedNumericLocale(const std::string& name);
  ~ScopedNumericLocale();
  ScopedNumericLocale(const ScopedNumericLocale&) = delete;
  ScopedNumericLocale& operator=(const ScopedNumericLocale&) = delete;

 private:
  std::string previous_;
};

}  // namespace esslc_test
