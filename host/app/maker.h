// The maker's addresses, shown on the splash and the about box. The one place
// to change them.
#pragma once

namespace maker {

// Shown on the label and opened on a click.
constexpr const char WebAddressText[] = "www.tarnavel.example";
constexpr const char WebAddressUrl[] = "https://www.tarnavel.example/";

// Shown on the label; a click opens "mailto:" followed by it.
constexpr const char EmailAddress[] = "info@tarnavel.example";

} // namespace maker
