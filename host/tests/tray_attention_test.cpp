// The tray tooltip with the page's note.
#include "tray/tray_attention.h"

#include <gtest/gtest.h>

#include <string>

#include "tray/tray_menu_items.h"

namespace ferrowyn {
namespace {

TEST(TrayAttention, TheNoteGoesOnALineOfItsOwnAndNoNoteLeavesTheAppsTooltip) {
    EXPECT_EQ(tray_tooltip_with(""), tray_tooltip);
    EXPECT_EQ(tray_tooltip_with(" \n "), tray_tooltip);
    EXPECT_EQ(tray_tooltip_with("Held back GitHub Token"),
              std::string(tray_tooltip) + "\nHeld back GitHub Token");
}

TEST(TrayAttention, ControlCharactersReadAsSpacesAndALongNoteIsCutBetweenCharacters) {
    EXPECT_EQ(tray_tooltip_with("one\ntwo\tthree"), std::string(tray_tooltip) + "\none two three");
    std::string long_note;
    for (std::size_t i = 0; i < tray_note_limit + 10; ++i) long_note += "\u00e9";
    const std::string shown = tray_tooltip_with(long_note);
    std::string expected = std::string(tray_tooltip) + "\n";
    for (std::size_t i = 0; i < tray_note_limit; ++i) expected += "\u00e9";
    EXPECT_EQ(shown, expected + "\u2026");
}

}  // namespace
}  // namespace ferrowyn
