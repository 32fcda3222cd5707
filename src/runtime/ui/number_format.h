#pragma once
// Numbers for labels, written the way the player's locale writes them.
#include <locale>
#include <string>

namespace rt {

class NumberFormat {
 public:
  // `decimals` digits after the decimal separator, with the locale's separator (0.35 reads "0,35" in German).
  static std::string Fixed(double value, int decimals = 2);

  // The user's locale from the environment, or "C" when that cannot be made.
  static const std::locale& locale();
  // Forces a locale by name (tests, a settings screen); a name the system lacks falls back to "C" with a warning.
  static bool SetLocale(const std::string& name);
  static void SetLocale(const std::locale& locale);
  // Goes back to the user's locale.
  static void ResetLocale();
};

}  // namespace rt
