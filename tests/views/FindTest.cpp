// Tests of Find: the search over a table of texts in both directions from chosen rows, and the
// view's FindNext moving the grid's cursor.
#include "ProgramFixture.h"

namespace {

// Row texts: column 0 and column 1.
const char* const kRows[][2] = {
    {"Close", ""},
    {"Exit", "Quitter"},
    {"File open", "Ouverture de fichier"},
    {"Open", "Ouvrir"},
    {"Save", "Enregistrer"},
    {"\xC9tat", "\xE9tat"},   // letters beyond ASCII fold too
};
const int kRowCount = sizeof(kRows) / sizeof(kRows[0]);

LPCSTR RowText(int row, int column)
{
    return row >= 0 && row < kRowCount && column >= 0 && column < 2 ? kRows[row][column] : NULL;
}

TEST(FindRow, SearchesBothColumnsIgnoringCaseWithoutWrapping)
{
    static const struct {
        const char* text;
        int start;
        BOOL down;
        int found;
    } cases[] = {
        {"OPEN", -1, TRUE, 2},        // substring of "File open", before "Open"
        {"OPEN", 2, TRUE, 3},         // the search starts after the current row
        {"OPEN", 3, TRUE, -1},        // no wrap past the end
        {"open", 5, FALSE, 3},        // up from the last row
        {"open", 2, FALSE, -1},       // no wrap past the top
        {"ouve", -1, TRUE, 2},        // translations are searched too
        {"QUIT", 0, TRUE, 1},
        {"\xC9TAT", -1, TRUE, 5},
        {"missing", -1, TRUE, -1},
        {"", 0, TRUE, 1},             // an empty text matches the next row
        {"Save", 4, TRUE, -1},        // the current row itself is not searched
        {"save", 10, FALSE, -1},      // a start beyond the rows steps below the end: nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.found, CTarvolenView::FindRow(RowText, kRowCount, c.start, c.down, c.text))
            << c.text << " from " << c.start << (c.down ? " down" : " up");
    EXPECT_EQ(-1, CTarvolenView::FindRow(RowText, 0, -1, TRUE, "Open"));
}

TEST_F(ProgramTest, FindNextPutsTheCursorOnTheMatchsTranslation)
{
    std::string path = WriteDictionary("fr.dic", {"Close|", "Exit|Quitter", "File open|Ouverture", "Open|Ouvrir"});
    ASSERT_TRUE(Start(path));
    View()->SetFindText("OPEN");
    Grid()->GoToCell(CTarvolenView::COLUMN_SOURCE, 0);
    EXPECT_TRUE(View()->FindNext(TRUE));
    EXPECT_EQ(2, Grid()->GetCurrentRow());
    EXPECT_TRUE(View()->FindNext(TRUE));
    EXPECT_EQ(3, Grid()->GetCurrentRow());
    EXPECT_FALSE(View()->FindNext(TRUE));   // nothing below the last match: no move, no message
    EXPECT_EQ(3, Grid()->GetCurrentRow());
    EXPECT_TRUE(View()->FindNext(FALSE));
    EXPECT_EQ(2, Grid()->GetCurrentRow());
    // In the Properties pane the names and values are searched.
    View()->SwitchPane(CTarvolenView::PANE_PROPERTIES);
    Grid()->GoToCell(CTarvolenView::COLUMN_SOURCE, 0);
    View()->SetFindText("lang");
    EXPECT_TRUE(View()->FindNext(TRUE));
    EXPECT_EQ(1, Grid()->GetCurrentRow());
    View()->SetFindText("french");
    Grid()->GoToCell(CTarvolenView::COLUMN_SOURCE, 0);
    EXPECT_TRUE(View()->FindNext(TRUE));
    EXPECT_EQ(1, Grid()->GetCurrentRow());
}

} // namespace
