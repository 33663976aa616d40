#pragma once

#include <cstddef>

namespace vantor
{
/** The program's monochrome icons as SVG text. Only their outlines are used (SvgButton fills
    them in one colour), so each is drawn in one layer; holes are subpaths wound against their
    outline. */
namespace Icons
{
    struct Svg
    {
        const char* text;
        size_t size;
    };

    template <size_t N>
    constexpr Svg svg (const char (&text)[N]) { return { text, N - 1 }; }

    /** A cup with two handles on a stand (576 x 512). */
    inline constexpr Svg trophy = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 576 512">
<path d="M144 32 H432 V160 C432 236 380 286 320 298 V368 H384 V416 H448 V480 H128 V416 H192 V368 H256 V298 C196 286 144 236 144 160 Z"/>
<path d="M144 64 H48 V128 C48 196 96 238 160 246 L152 206 C114 198 96 170 96 128 V112 H144 Z"/>
<path d="M432 64 H528 V128 C528 196 480 238 416 246 L424 206 C462 198 480 170 480 128 V112 H432 Z"/>
</svg>)");

    /** Four corners pointing inwards (448 x 512). */
    inline constexpr Svg compress = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 448 512">
<path d="M128 48 H176 V208 H16 V160 H128 Z"/>
<path d="M272 48 H320 V160 H432 V208 H272 Z"/>
<path d="M16 304 H176 V464 H128 V352 H16 Z"/>
<path d="M272 304 H432 V352 H320 V464 H272 Z"/>
</svg>)");

    /** An open hand (448 x 512). */
    inline constexpr Svg hand = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 448 512">
<rect x="104" y="96" width="56" height="240" rx="28"/>
<rect x="168" y="24" width="56" height="300" rx="28"/>
<rect x="232" y="40" width="56" height="290" rx="28"/>
<rect x="296" y="96" width="56" height="240" rx="28"/>
<path d="M30 276 L76 242 L168 360 L122 394 Z"/>
<rect x="104" y="232" width="248" height="256" rx="88"/>
</svg>)");

    /** A magnifying glass (512 x 512). */
    inline constexpr Svg magnifier = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M208 24 A184 184 0 1 0 208 392 A184 184 0 1 0 208 24 Z M208 88 A120 120 0 1 1 208 328 A120 120 0 1 1 208 88 Z"/>
<path d="M322 366 L366 322 L500 456 L456 500 Z"/>
</svg>)");

    /** A solid disc with a plus cut out of it (512 x 512). */
    inline constexpr Svg plusCircle = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M256 8 A248 248 0 1 0 256 504 A248 248 0 1 0 256 8 Z M232 120 H280 V232 H392 V280 H280 V392 H232 V280 H120 V232 H232 Z"/>
</svg>)");
    /** A solid disc with a triangle pointing right cut out of it (512 x 512). */
    inline constexpr Svg play = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M256 8 A248 248 0 1 0 256 504 A248 248 0 1 0 256 8 Z M200 150 L370 256 L200 362 Z"/>
</svg>)");

    /** A solid disc with two upright bars cut out of it (512 x 512). */
    inline constexpr Svg pause = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M256 8 A248 248 0 1 0 256 504 A248 248 0 1 0 256 8 Z M176 160 H232 V352 H176 Z M280 160 H336 V352 H280 Z"/>
</svg>)");

    /** A solid disc with a triangle pointing right against a bar cut out of it (512 x 512). */
    inline constexpr Svg skipForward = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M256 8 A248 248 0 1 0 256 504 A248 248 0 1 0 256 8 Z M160 150 L316 256 L160 362 Z M316 150 H356 V362 H316 Z"/>
</svg>)");

    /** A solid disc with a bar against a triangle pointing left cut out of it (512 x 512). */
    inline constexpr Svg skipBack = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M256 8 A248 248 0 1 0 256 504 A248 248 0 1 0 256 8 Z M352 362 L196 256 L352 150 Z M156 150 H196 V362 H156 Z"/>
</svg>)");

    /** A solid disc with a minus cut out of it (512 x 512). */
    inline constexpr Svg minusCircle = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M256 8 A248 248 0 1 0 256 504 A248 248 0 1 0 256 8 Z M120 232 H392 V280 H120 Z"/>
</svg>)");

    /** A solid disc with a cross cut out of it (512 x 512). */
    inline constexpr Svg timesCircle = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M256 8 A248 248 0 1 0 256 504 A248 248 0 1 0 256 8 Z M335 143 L369 177 L290 256 L369 335 L335 369 L256 290 L177 369 L143 335 L222 256 L143 177 L177 143 L256 222 Z"/>
</svg>)");

    /** An arrow pointing right (512 x 512). */
    inline constexpr Svg arrowRight = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M32 216 H320 V120 L480 256 L320 392 V296 H32 Z"/>
</svg>)");

    /** A double-headed arrow pointing left and right (512 x 512). */
    inline constexpr Svg arrowsLeftRight = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M32 256 L176 120 V216 H336 V120 L480 256 L336 392 V296 H176 V392 Z"/>
</svg>)");

    /** A floppy disk: its label window and hub cut out (448 x 512). */
    inline constexpr Svg save = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 448 512">
<path d="M48 32 H352 L448 128 V432 A48 48 0 0 1 400 480 H48 A48 48 0 0 1 0 432 V80 A48 48 0 0 1 48 32 Z M80 96 V192 H320 V96 Z M224 288 A64 64 0 0 0 224 416 A64 64 0 0 0 224 288 Z"/>
</svg>)");

    /** A solid heart (512 x 512). */
    inline constexpr Svg heart = svg (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<path d="M256 464 L70 280 C18 228 18 140 70 92 C120 44 200 50 256 112 C312 50 392 44 442 92 C494 140 494 228 442 280 Z"/>
</svg>)");
}
} // namespace vantor
