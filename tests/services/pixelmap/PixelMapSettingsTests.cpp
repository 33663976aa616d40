/*
 * Checks how PixelMapSettings turns the text of its ini file into width, height, logoMin and
 * logoMax, and how read() handles a missing, short or byte-damaged file. parse() reads the first
 * four lines by position, whatever their keys, and takes the number after each line's first '='.
 * File tests hold a TemporaryHome, so getFile() resolves under that home's documents folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "TemporaryHome.h"
#include "pixelmap/PixelMapSettings.h"

using namespace vantor;

namespace
{
    struct SettingsCase
    {
        const char* name;
        const char* text;
        int width, height, logoMin, logoMax;

        friend void PrintTo (const SettingsCase& c, std::ostream* os) { *os << c.name; }
    };

    // In AtolRules, " 33px" gives 33 because leading spaces are skipped and the number stops at
    // 'p', while "x9" and "=4" give 0. A line without '=', or a missing line, also gives 0.
    const SettingsCase settingsCases[] {
        { "Defaults",          "WIDTH=0\r\nHEIGHT=0\r\nLOGOMIN=400\r\nLOGOMAX=300\r\n", 0, 0, 400, 300 },
        { "ByPositionNotKey",  "HEIGHT=40\nWIDTH=20\nLOGOMAX=1\nLOGOMIN=2\n",           40, 20, 1, 2 },
        { "LineWithoutEquals", "WIDTH 40\r\nHEIGHT=7\r\n",                              0, 7, 0, 0 },
        { "MissingLines",      "WIDTH=12",                                              12, 0, 0, 0 },
        { "AtolRules",         "W= 33px\r\nH=-5\r\nA=x9\r\nB==4\r\n",                   33, -5, 0, 0 },
        { "FirstEqualsOnly",   "WIDTH=5=6\r\n",                                         5, 0, 0, 0 },
        { "Empty",             "",                                                      0, 0, 0, 0 },
    };

    class SettingsText : public testing::TestWithParam<SettingsCase> {};

    TEST_P (SettingsText, ReadsFourLinesByPosition)
    {
        const auto& c = GetParam();
        const auto settings = PixelMapSettings::parse (c.text);
        EXPECT_EQ (settings.width, c.width);
        EXPECT_EQ (settings.height, c.height);
        EXPECT_EQ (settings.logoMin, c.logoMin);
        EXPECT_EQ (settings.logoMax, c.logoMax);
    }

    INSTANTIATE_TEST_SUITE_P (PixelMap, SettingsText, testing::ValuesIn (settingsCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    class PixelMapSettingsFile : public testing::Test
    {
    protected:
        TemporaryHome home;
    };

    TEST_F (PixelMapSettingsFile, SettingsFileIsCreatedWithTheDefaults)
    {
        // Reading a file that is not there first writes the default text, then returns it parsed.
        const auto settings = PixelMapSettings::read (PixelMapSettings::getFile());

        EXPECT_EQ (PixelMapSettings::getFile().loadFileAsString(), "WIDTH=0\r\nHEIGHT=0\r\nLOGOMIN=400\r\nLOGOMAX=300\r\n");
        EXPECT_EQ (PixelMapSettings::getFile(), home.getDocuments().getChildFile ("Vantor/preferences/pixelmap.ini"));
        EXPECT_EQ (settings.logoMin, 400);
        EXPECT_EQ (settings.logoMax, 300);
    }

    TEST_F (PixelMapSettingsFile, ExistingSettingsFileIsReadAndKept)
    {
        const auto file = PixelMapSettings::getFile();
        file.create();
        // This file has only two lines, so logoMin and logoMax read as 0 instead of their
        // defaults, and the short file is left as written.
        file.replaceWithText ("WIDTH=40\r\nHEIGHT=0\r\n");

        const auto settings = PixelMapSettings::read (PixelMapSettings::getFile());

        EXPECT_EQ (settings.width, 40);
        EXPECT_EQ (settings.logoMin, 0);
        EXPECT_EQ (file.loadFileAsString(), "WIDTH=40\r\nHEIGHT=0\r\n");
    }

    TEST_F (PixelMapSettingsFile, BrokenUtf8IsReadWithinTheFilesBytes)
    {
        struct Case { std::string bytes; int width; };
        // Raw byte strings written straight to the file. Each must parse without reading past the
        // data; the third shows that a byte-order mark ahead of WIDTH is skipped.
        const Case cases[] = {
            { "WD\xf1=0\r\x1aGONMIN=\xe0:\xff", 0 }, // lead bytes whose sequences are cut
            { "WIDTH=7\xf0", 7 },
            { "\xef\xbb\xbfWIDTH=3", 3 }, // a byte-order mark
            { "\xef\xbb\xbf", 0 },
        };
        const auto file = PixelMapSettings::getFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        for (const auto& c : cases)
        {
            ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
            // Streaming the bytes on failure names the case that broke.
            EXPECT_EQ (PixelMapSettings::read (file).width, c.width) << c.bytes;
        }
    }
}
