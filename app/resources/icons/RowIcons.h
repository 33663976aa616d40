#pragma once

#include "icons/Icons.h"

namespace vantor::Icons
{
/** The icons of the side lists' rows (the remove button uses timesCircle of Icons.h). Holes are
    wound against their outline, as in Icons.h. */

/** An open eye with its pupil (576 x 512). */
inline constexpr Svg eye = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 576 512">
<path d="M288 96 C160 96 64 208 24 256 C64 304 160 416 288 416 C416 416 512 304 552 256 C512 208 416 96 288 96 Z M288 160 A96 96 0 1 1 288 352 A96 96 0 1 1 288 160 Z"/>
<path d="M288 208 A48 48 0 1 0 288 304 A48 48 0 1 0 288 208 Z"/>
</svg>)");

/** The eye struck through (640 x 512). */
inline constexpr Svg eyeSlash = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 640 512">
<path d="M320 96 C192 96 96 208 56 256 C96 304 192 416 320 416 C448 416 544 304 584 256 C544 208 448 96 320 96 Z M320 160 A96 96 0 1 1 320 352 A96 96 0 1 1 320 160 Z"/>
<path d="M112 40 L144 8 L536 472 L504 504 Z"/>
</svg>)");

/** A disc with a chevron pointing down cut out of it (512 x 512). */
inline constexpr Svg chevronCircleDown = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M256 8 A248 248 0 1 0 256 504 A248 248 0 1 0 256 8 Z M136 208 L176 168 L256 248 L336 168 L376 208 L256 328 Z"/>
</svg>)");

/** A disc with a chevron pointing left cut out of it (512 x 512). */
inline constexpr Svg chevronCircleLeft = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M256 8 A248 248 0 1 0 256 504 A248 248 0 1 0 256 8 Z M304 136 L344 176 L264 256 L344 336 L304 376 L184 256 Z"/>
</svg>)");

/** Three bars, the handle a row is dragged by (448 x 512). */
inline constexpr Svg bars = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 448 512">
<path d="M16 96 H432 V160 H16 Z M16 224 H432 V288 H16 Z M16 352 H432 V416 H16 Z"/>
</svg>)");
} // namespace vantor::Icons
