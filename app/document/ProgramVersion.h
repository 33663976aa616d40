#pragma once

/** The program's version as written into documents and the preferences, and compared with the
    plugin and update versions. */
inline constexpr const char* programVersion = "4.0.3";
