// Tests of TTableGrid: the owner protocol with a recording owner, the column maps, cell values through the grid, text edits, colours and owner-drawn cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TableTestSupport.h"

namespace {

// Checks the grid from its owner's side: a recording owner supplies values, colours and answers,
// and the tests compare the messages it received with what the grid then shows or stores. Reading
// a cell makes the grid ask the owner by a packed cell address, and a typed text goes back as a
// change record that the owner accepts or refuses. Columns are numbered in two ways, by table
// column and by place in the data area or the row header, and the map tests fix how one leads to
// the other. Tables of cases create a fresh grid for each case under this same id.
const UINT kGridId = 77;

// The table fixture with the owner's queries recorded and the cell text as the title tip.
class TableGrid : public TableBehaviour
{
protected:
    // The answers are set before the base SetUp runs, so they already hold for anything it makes
    // the grid ask.
    void SetUp() override
    {
        owner.RecordQueries = TRUE;
        owner.TitleTipAnswer = -1;
        TableBehaviour::SetUp();
    }

    // The dictionary view's table: a row-number fixed column and two editable text columns.
    void MakeDictionary(int nRows)
    {
        // Row r holds "source r" and the number r + 1, and only even rows have a translation.
        // Tests rely on this: row 1 opens an empty editor, row 2 shows "translation 2".
        owner.Texts[0].assign(nRows, "");
        owner.Texts[1].assign(nRows, "");
        owner.Ints[2].resize(nRows);
        for (int r = 0; r < nRows; r++) {
            owner.Texts[0][r] = "source " + std::to_string(r);
            owner.Texts[1][r] = r % 2 ? "" : "translation " + std::to_string(r);
            owner.Ints[2][r] = r + 1;
        }
        ASSERT_EQ(0, grid.AddTableColumn("Source", TGT_TEXT, TRUE, 10, FALSE, NULL, 0x4001));
        ASSERT_EQ(1, grid.AddTableColumn("Translation", TGT_TEXT, TRUE, 10, FALSE, NULL, 0x4001));
        // The number column is added last, as table column 2, yet it is shown first as fixed
        // column 0. Tests can therefore tell the two numberings apart.
        ASSERT_EQ(2, grid.AddTableColumn("#", TGT_INT, FALSE, 3, FALSE, NULL, 0x802));
        grid.SetupColumns(nRows, 0);
    }
};

// ---- The owner protocol ----

TEST_F(TableGrid, CellAddressPacksRowAndColumn)
{
    // The address holds the table column in its top byte and the row in the lower 24 bits, so
    // table column 2 and row 5 give 0x02000005.
    MakeDictionary(10);
    owner.Flush();
    // Table column 2 is the fixed column 0; row 5.
    EXPECT_EQ(6, grid.GetCellInt(0, 5, TRUE));
    ASSERT_EQ(1u, owner.Messages.size()) << owner.Describe();
    EXPECT_EQ(static_cast<UINT>(TGN_GETDATA), owner.Messages[0].message);
    // wParam carries the grid's control id, by which an owner of several grids can tell them
    // apart.
    EXPECT_EQ(kGridId, owner.Messages[0].wParam);
    EXPECT_EQ(0x02000005, owner.Messages[0].lParam);
    // The edit kind goes out with the same address.
    owner.Flush();
    grid.SendMessage(TCLM_GOTOCELL, 1, 7);
    std::vector<TableMessage> kinds = owner.Only(TGN_GETEDITKIND);
    ASSERT_FALSE(kinds.empty()) << owner.Describe();
    // Only the last query is compared, because the move to the cell may ask for the edit kind more
    // than once.
    EXPECT_EQ(0x01000007, kinds.back().lParam);
}

TEST_F(TableGrid, RowsStopAtTheAddressableLimit)
{
    ASSERT_EQ(0, grid.AddTableColumn("n", TGT_INT, FALSE, 5, FALSE, NULL, 0x4001));
    grid.SetupColumns(0, 0);
    // A row beyond 2^24 could not be told apart from a row below it in the cell address.
    grid.SetTableRowCount(TG_MAXROWS + 10);
    // A larger count is cut to the limit instead of being refused.
    EXPECT_EQ(TG_MAXROWS, grid.GetRowCount());
    owner.Flush();
    grid.GetCellInt(0, TG_MAXROWS - 1, FALSE);
    ASSERT_EQ(1u, owner.Messages.size());
    // The last row fills all 24 row bits. One row more would carry into the column byte and name
    // row 0 of the next column.
    EXPECT_EQ(0x00FFFFFF, owner.Messages[0].lParam);
    grid.SetTableRowCount(3);
    EXPECT_EQ(3, grid.GetRowCount());
}

TEST_F(TableGrid, ColumnByteReachesColumn255AndNoFurther)
{
    // Uses up all the values the address's column byte can take, 0 to 255.
    for (int t = 0; t < TG_MAXCOLUMNS; t++)
        ASSERT_EQ(t, grid.AddTableColumn("c", TGT_INT, TRUE, 20, TRUE, NULL, 0x4001));
    EXPECT_EQ(-1, grid.AddTableColumn("too many", TGT_INT, TRUE, 20, TRUE, NULL, 0x4001));
    // The refused column leaves the count as it was.
    EXPECT_EQ(TG_MAXCOLUMNS, grid.GetTableColumnCount());
    grid.SetupColumns(2, 0);
    owner.Flush();
    grid.GetCellInt(255, 1, FALSE);
    ASSERT_EQ(1u, owner.Messages.size());
    // The literal is unsigned, so a 64-bit LPARAM gets it without sign extension. The grid has to
    // build the address the same way, or columns from 128 on would not compare equal.
    EXPECT_EQ(static_cast<LPARAM>(0xFF000001u), owner.Messages[0].lParam);
}

TEST_F(TableGrid, OwnerWithoutValueGivesNoTextAndNoValue)
{
    MakeDictionary(3);
    owner.Texts.erase(0);   // table column 0 has no values now
    // GetCellTextAt counts table columns, while GetCellInt takes a grid column and a flag that
    // selects the row header. So 0 with TRUE below means table column 2.
    EXPECT_EQ(NULL, grid.GetCellTextAt(0, 1));
    EXPECT_EQ(2, grid.GetCellInt(0, 1, TRUE));
    owner.Ints.erase(2);
    // A missing number is NO_VALUE and a missing text is NULL, so neither is mixed up with 0 or an
    // empty string.
    EXPECT_EQ(NO_VALUE, grid.GetCellInt(0, 1, TRUE));
    EXPECT_EQ(NULL, grid.GetCellTextAt(2, 1));
    EXPECT_EQ(NULL, grid.GetCellTextAt(3, 1));   // no such column
    EXPECT_EQ(NULL, grid.GetCellTextAt(1, 3));   // no such row
}

TEST_F(TableGrid, SetupAndRowsSendCommandOne)
{
    ASSERT_EQ(0, grid.AddTableColumn("a", TGT_TEXT, TRUE, 10, FALSE, NULL, 0x4001));
    owner.Texts[0].assign(20, "x");
    owner.Flush();
    // Without rows there is no cell that could become current, hence no command.
    grid.SetupColumns(0, 0);
    EXPECT_TRUE(owner.Commands().empty()) << owner.Describe();
    grid.SetTableRowCount(20);
    // Going from no rows to 20 brings a current cell into being, and this is what gets reported.
    // Going from 20 to 25 leaves that cell alone.
    EXPECT_EQ(std::vector<UINT>{TGC_CHANGED}, owner.Commands()) << owner.Describe();
    owner.Flush();
    grid.SetTableRowCount(25);   // rows were there already
    EXPECT_TRUE(owner.Commands().empty()) << owner.Describe();
    // A move of the current cell is reported too.
    owner.Flush();
    grid.SetCurrentRow(4);
    EXPECT_EQ(4, grid.GetCurrentRow());
    EXPECT_EQ(std::vector<UINT>{TGC_CHANGED}, owner.Commands()) << owner.Describe();
    TableMessage command = owner.Only(WM_COMMAND)[0];
    // The usual form of a control's WM_COMMAND: the id is in the low word of wParam and the window
    // handle in lParam.
    EXPECT_EQ(kGridId, LOWORD(command.wParam));
    EXPECT_EQ(reinterpret_cast<LPARAM>(grid.m_hWnd), command.lParam);
}

// ---- The change record ----

struct ChangeCase {
    const char* what;
    int type;
    int radix, digits;
    char fill;
    int decimals;
    UINT options;
    const char* typed;
    // For refused texts the loop stops after checking that nothing was sent, so value, text and
    // leftover are not looked at in those rows.
    bool sent;          // a TGN_SETDATA goes out
    int value;          // its 32-bit value
    const char* text;   // the text it points to
    // Set where the typed text did not fit the format exactly: a decimal too many or a trailing
    // blank. The value is sent all the same.
    int leftover;
};

// With 2 implied decimals the value is counted in hundredths: "12.3" becomes 1230, and "12.345"
// becomes 1234 with its last digit dropped and flagged. With 5 digits and blank fill, each blank
// of "  1 5" turns into a zero, giving "00105" and 105. The refused rows break one limit each: 300
// does not fit a byte, 9 is no octal digit, and "1234" has more than 3 digits.
const ChangeCase kChangeCases[] = {
    {"decimal", TGT_INT, 10, 0, '0', 0, 0x4001, "42", true, 42, "42", 0},
    {"implied decimals rewrite the text", TGT_INT, 10, 0, '0', 2, 0x4001, "12.3", true, 1230, "1230", 0},
    {"too many decimals are flagged", TGT_INT, 10, 0, '0', 2, 0x4001, "12.345", true, 1234, "1234", 1},
    {"hexadecimal", TGT_INT, 16, 0, '0', 0, 0x4001, "ff", true, 255, "ff", 0},
    {"blank fill", TGT_INT, 10, 5, ' ', 0, 0x4001, "  1 5", true, 105, "00105", 0},
    {"trailing blank", TGT_DWORD, 10, 0, '0', 0, 0x4001, "7 ", true, 7, "7 ", 1},
    {"out of range is refused", TGT_BYTE, 10, 0, '0', 0, 0x4001, "300", false, 0, "", 0},
    {"wrong digit is refused", TGT_INT, 8, 0, '0', 0, 0x4001, "19", false, 0, "", 0},
    {"too long is refused", TGT_INT, 10, 3, '0', 0, 0x4001, "1234", false, 0, "", 0},
    {"letters are refused", TGT_SHORT, 10, 0, '0', 0, 0x4001, "1x", false, 0, "", 0},
};

TEST_F(TableGrid, ParseCellFillsTheChangeRecord)
{
    ASSERT_EQ(0, grid.AddTableColumn("v", TGT_INT, TRUE, 10, FALSE, NULL, 0x4001));
    owner.Ints[0].assign(5, 0);
    grid.SetupColumns(5, 0);
    for (const ChangeCase& c : kChangeCases) {
        SCOPED_TRACE(c.what);
        // A fresh column of the case's type and format each time.
        TTestTableGrid g;
        // The new grid reports to the fixture's owner under the same id, so its messages land in
        // the same record.
        ASSERT_TRUE(g.Create(0, CRect(0, 0, 300, 200), &owner, kGridId));
        ASSERT_EQ(0, g.AddTableColumn("v", c.type, TRUE, 10, FALSE, NULL, c.options));
        ASSERT_TRUE(g.SetColumnFormat(0, c.radix, c.digits, c.fill, c.decimals));
        g.SetupColumns(5, 0);
        // Creating the grid and setting up its columns have sent messages too; from here on only
        // the validation's are recorded.
        owner.Flush();
        BOOL bAccepted = g.ValidateCellText(0, 3, c.typed);
        std::vector<TableMessage> sets = owner.Only(TGN_SETDATA);
        // The return value must agree with what was sent: TRUE together with one change record,
        // FALSE with none.
        EXPECT_EQ(c.sent, bAccepted != FALSE);
        ASSERT_EQ(c.sent ? 1u : 0u, sets.size()) << owner.Describe();
        if (!c.sent)
            continue;
        EXPECT_EQ(kGridId, sets[0].wParam);
        EXPECT_EQ(0, sets[0].change.column);
        EXPECT_EQ(3, sets[0].change.row);
        EXPECT_EQ(c.text, sets[0].text);
        EXPECT_EQ(c.leftover, sets[0].change.leftover);
        // For a byte column only the first byte of the value is compared; the other types are read
        // as a 32-bit number.
        int v = c.type == TGT_BYTE ? sets[0].change.value.raw[0] : sets[0].change.value.i;
        EXPECT_EQ(c.value, v);
    }
}

TEST_F(TableGrid, SetDataAnswersDecide)
{
    MakeDictionary(4);
    struct {
        LRESULT answer;
        BOOL accepted;
    } cases[] = {{1, TRUE}, {0, FALSE}, {-2, TRUE}, {12345, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        owner.SetDataAnswer = c.answer;
        EXPECT_EQ(c.accepted, grid.ValidateCellText(1, 2, "new"));
    }
}

TEST_F(TableGrid, SetCellValueAndSpecialTypes)
{
    ASSERT_EQ(0, grid.AddTableColumn("short", TGT_SHORT, TRUE, 10, FALSE, NULL, 0x4001));
    ASSERT_EQ(1, grid.AddTableColumn("none", TGT_NONE, TRUE, 10, FALSE, NULL, 0x4001));
    ASSERT_EQ(2, grid.AddTableColumn("colour", TGT_COLOR, TRUE, 10, FALSE, NULL, 0x4001));
    owner.Ints[0].assign(3, 0);
    grid.SetupColumns(3, 0);

    owner.Flush();
    EXPECT_TRUE(grid.SetCellValue(0, 1, -7));
    std::vector<TableMessage> sets = owner.Only(TGN_SETDATA);
    ASSERT_EQ(1u, sets.size());
    // A value set by the program has no text, and this marker stands in the text member to say so.
    EXPECT_EQ(TGCH_VALUE, sets[0].change.text);
    EXPECT_EQ(-7, sets[0].change.value.s);
    // -7 as a 16-bit number is 0xFFF9 and fills bytes 0 and 1. Had it been widened to 32 bits,
    // byte 2 would be 0xFF.
    EXPECT_EQ(0, sets[0].change.value.raw[2]);   // a 16-bit value leaves the rest zero

    owner.SetDataAnswer = 0;
    // The owner's refusal comes back to the caller as FALSE.
    EXPECT_FALSE(grid.SetCellValue(0, 1, 5));
    owner.SetDataAnswer = 1;

    // A column without values reports code 8 for typed text.
    owner.Flush();
    EXPECT_TRUE(grid.ValidateCellText(1, 2, "anything"));
    sets = owner.Only(TGN_SETDATA);
    ASSERT_EQ(1u, sets.size());
    // Only the low word of the text member is compared with the code.
    EXPECT_EQ(TGCH_NOVALUE, sets[0].change.text & 0xFFFF);
    // A colour column takes no text and no value.
    owner.Flush();
    EXPECT_TRUE(grid.ValidateCellText(2, 2, "red"));
    EXPECT_TRUE(grid.SetCellValue(2, 2, 5));
    // Both calls report success although nothing was sent, so TRUE does not prove that the owner
    // stored something.
    EXPECT_TRUE(owner.Only(TGN_SETDATA).empty());
}

TEST_F(TableGrid, ValueListColumns)
{
    // The first column is for storing typed names, the second for showing the name that belongs to
    // a stored number.
    ASSERT_EQ(0, grid.AddTableColumn("state", TGT_BYTE, TRUE, 10, FALSE, NULL, 0x4001 | TCO_VALUELIST));
    ASSERT_EQ(1, grid.AddTableColumn("lookup", TGT_INT, TRUE, 10, FALSE, NULL, 0x4001 | TCO_LISTEDIT | TCO_LOOKUP));
    TValueItem item;
    const char* names[] = {"off", "on", "other"};
    // The last entry matches no particular value. It gives the text for values that none of the
    // entries before it has.
    const int values[] = {0, 1, TG_FALLBACK};
    for (int i = 0; i < 3; i++) {
        item.value = values[i];
        item.text = names[i];
        ASSERT_TRUE(grid.AddValueItem(0, item));
        ASSERT_TRUE(grid.AddValueItem(1, item));
    }
    owner.Ints[0].assign(3, 0);
    // 1 and 0 have entries of their own, while 55 has none and must fall through to the last
    // entry.
    owner.Ints[1] = {1, 0, 55};
    grid.SetupColumns(3, 0);

    EXPECT_STREQ("on", grid.GetCellTextAt(1, 0));
    EXPECT_STREQ("off", grid.GetCellTextAt(1, 1));
    EXPECT_STREQ("other", grid.GetCellTextAt(1, 2));   // no match: the fallback entry

    owner.Flush();
    EXPECT_TRUE(grid.ValidateCellText(0, 1, "on"));
    std::vector<TableMessage> sets = owner.Only(TGN_SETDATA);
    ASSERT_EQ(1u, sets.size());
    // The name is translated back to its number before it is sent, so the owner gets 1 and not
    // "on".
    EXPECT_EQ(1, sets[0].change.value.raw[0]);
    owner.Flush();
    EXPECT_FALSE(grid.ValidateCellText(0, 1, "other"));   // the fallback entry is not typed
    EXPECT_FALSE(grid.ValidateCellText(0, 1, "On"));      // exact, case-sensitive
    EXPECT_TRUE(owner.Only(TGN_SETDATA).empty());
    // A refused store is not reported as success.
    owner.SetDataAnswer = 0;
    EXPECT_FALSE(grid.ValidateCellText(0, 1, "off"));

    // Without the fallback as last entry an unknown value shows nothing; one entry shows nothing.
    grid.RemoveValueItems(1);
    item.value = 0;
    item.text = "zero";
    grid.AddValueItem(1, item);
    // Row 1 holds 0, which the single entry matches, yet nothing is shown: a list needs at least
    // two entries to be used.
    EXPECT_EQ(NULL, grid.GetCellTextAt(1, 1));
    item.value = 1;
    item.text = "one";
    grid.AddValueItem(1, item);
    EXPECT_STREQ("zero", grid.GetCellTextAt(1, 1));
    // The last entry is now an ordinary one with the value 1, so 55 finds neither a match nor a
    // fallback.
    EXPECT_EQ(NULL, grid.GetCellTextAt(1, 2));
}

// ---- Column maps ----

struct MapCase {
    const char* what;
    std::vector<UINT> options;   // options of each table column in order
    int mode;                    // SetupColumns mode
    // The index is the data column and the content is the table column it shows.
    std::vector<int> dataToTable;
    // -1 marks the placeholder, which shows no table column.
    std::vector<int> fixedToTable;
    // One number covers both areas: a data column is stored as its index, a fixed one as the
    // complement of its index. Fixed 0 becomes -1 and fixed 1 becomes -2, so neither collides with
    // data column 0 or 1.
    std::vector<int> tableToGrid;
};

// In "fixed first" table columns 0 and 2 go to the row header and 1 and 3 to the data area, each
// group keeping its order. Table column 2 is thus fixed column 1, written as ~1, and table column
// 3 is data column 1. Mode 2 adds the placeholder only when no column is fixed, as the last two
// rows show.
const MapCase kMapCases[] = {
    {"data only", {0x4001, 0x4001}, 0, {0, 1}, {}, {0, 1}},
    {"dictionary", {0x4001, 0x4001, 0x802}, 0, {0, 1}, {2}, {0, 1, ~0}},
    {"fixed first", {0x802, 0x4001, 0x802, 0x4001}, 0, {1, 3}, {0, 2}, {~0, 0, ~1, 1}},
    {"placeholder", {0x4001, 0x4001}, 2, {0, 1}, {-1}, {0, 1}},
    {"placeholder not needed", {0x802, 0x4001}, 2, {1}, {0}, {~0, 0}},
};

TEST_F(TableGrid, ColumnMaps)
{
    for (const MapCase& c : kMapCases) {
        SCOPED_TRACE(c.what);
        TTestTableGrid g;
        ASSERT_TRUE(g.Create(0, CRect(0, 0, 400, 200), &owner, kGridId));
        for (size_t t = 0; t < c.options.size(); t++)
            ASSERT_EQ(static_cast<int>(t), g.AddTableColumn(("t" + std::to_string(t)).c_str(), TGT_INT, TRUE, 40,
                                                            TRUE, NULL, c.options[t]));
        g.SetupColumns(2, c.mode);
        // The sizes are asserted first, because the loops below use the expected sizes as indexes
        // into the grid's maps.
        ASSERT_EQ(static_cast<int>(c.dataToTable.size()), g.GetColumnCount());
        ASSERT_EQ(static_cast<int>(c.fixedToTable.size()), g.GetFixedColumnCount());
        for (size_t d = 0; d < c.dataToTable.size(); d++) {
            EXPECT_EQ(c.dataToTable[d], g.DataToTable(static_cast<int>(d))) << "data " << d;
            // TCell is asked about the column the table column stands for.
            EXPECT_STREQ(("t" + std::to_string(c.dataToTable[d])).c_str(), g.GetColumn(static_cast<int>(d))->TitleBlock.Title);
        }
        for (size_t f = 0; f < c.fixedToTable.size(); f++)
            EXPECT_EQ(c.fixedToTable[f], g.FixedToTable(static_cast<int>(f))) << "fixed " << f;
        for (size_t t = 0; t < c.tableToGrid.size(); t++)
            EXPECT_EQ(c.tableToGrid[t], g.TableToGrid(static_cast<int>(t))) << "table " << t;
        // The placeholder is a fixed column but not a table column, so it is not counted here.
        EXPECT_EQ(static_cast<int>(c.tableToGrid.size()), g.GetTableColumnCount());
    }
}

TEST_F(TableGrid, PlaceholderIsImageOnlyAndTwentyFivePixels)
{
    ASSERT_EQ(0, grid.AddTableColumn("a", TGT_INT, TRUE, 40, TRUE, NULL, 0x4001));
    grid.SetupColumns(3, 2);
    ASSERT_EQ(1, grid.GetFixedColumnCount());
    EXPECT_EQ(25, grid.GetFixedColumnWidth(0));
    EXPECT_TRUE(grid.GetFixedColumn(0)->ImageOnly);
    EXPECT_EQ(-1, grid.FixedToTable(0));
    // Mode 2 also switches on the selection of several rows, which the placeholder column serves
    // as a handle.
    EXPECT_NE(0u, grid.GetGridStyle() & TCLS_MULTISELECT);
    EXPECT_NE(0u, grid.GetStateFlags() & TGSF_PLACEHOLDER);
    // The placeholder stands for no table column.
    int col = 0;
    // Starting from table column 0, the only one, the walk ends at once. It never returns the
    // placeholder as a column.
    EXPECT_TRUE(grid.NextColumn(&col) == FALSE);
}

TEST_F(TableGrid, MovingColumnsBetweenDataAndRowHeader)
{
    // Each column has a width of its own, 30 to 33, so a width shows which column it belongs to
    // after a move.
    for (int t = 0; t < 4; t++)
        ASSERT_EQ(t, grid.AddTableColumn(("t" + std::to_string(t)).c_str(), TGT_INT, TRUE, 30 + t, TRUE, NULL,
                                         t == 1 ? 0x802u : 0x4001u));
    // Table column 1 alone starts in the row header.
    grid.SetupColumns(2, 0);
    // Data 0,2,3; fixed 1.
    grid.SetColumnOptions(2, 0x802);   // a data column made fixed goes to the end of the row header
    // Data is now 0 and 3, fixed is 1 and 2. Column 3 moves up to data index 1 because the place
    // before it became free.
    EXPECT_EQ(2, grid.GetColumnCount());
    EXPECT_EQ(2, grid.GetFixedColumnCount());
    EXPECT_EQ(0, grid.DataToTable(0));
    EXPECT_EQ(3, grid.DataToTable(1));
    EXPECT_EQ(1, grid.FixedToTable(0));
    EXPECT_EQ(2, grid.FixedToTable(1));
    EXPECT_EQ(~1, grid.TableToGrid(2));
    EXPECT_EQ(1, grid.TableToGrid(3));
    EXPECT_EQ(32, grid.GetTableColumnWidth(2));   // the width goes along
    // The font changes with the area: fixed columns use font 3 and data columns font 1. A column
    // that moves must not keep its old one.
    EXPECT_EQ(3, grid.GetFixedColumn(1)->Font);

    grid.SetColumnOptions(1, 0x4001);   // a fixed column made data becomes data column 0
    // Data is now 1, 0 and 3, and fixed is only 2. The returning column is put in front instead of
    // at its old place, so all data indexes shift by one.
    EXPECT_EQ(3, grid.GetColumnCount());
    EXPECT_EQ(1, grid.GetFixedColumnCount());
    EXPECT_EQ(1, grid.DataToTable(0));
    EXPECT_EQ(0, grid.DataToTable(1));
    EXPECT_EQ(3, grid.DataToTable(2));
    EXPECT_EQ(2, grid.FixedToTable(0));
    EXPECT_EQ(0, grid.TableToGrid(1));
    EXPECT_EQ(1, grid.TableToGrid(0));
    EXPECT_EQ(2, grid.TableToGrid(3));
    EXPECT_EQ(~0, grid.TableToGrid(2));
    EXPECT_EQ(1, grid.GetColumn(0)->Font);
    EXPECT_STREQ("t1", grid.GetColumn(0)->TitleBlock.Title);

    // Display order: fixed columns, then data columns.
    std::vector<int> order;
    // The walk starts before the first column with -1, and NextColumn writes the next table column
    // into col until it returns FALSE.
    for (int col = -1; grid.NextColumn(&col);)
        order.push_back(col);
    EXPECT_EQ((std::vector<int>{2, 1, 0, 3}), order);
}

TEST_F(TableGrid, ColumnOptionsAndWidths)
{
    MakeDictionary(5);
    EXPECT_EQ(0x4001u, grid.GetColumnOptions(0));
    // The column was added as not editable. This shows up as an extra option bit beside the ones
    // that were passed in.
    EXPECT_EQ(0x802u | TCO_READONLY, grid.GetColumnOptions(2));
    EXPECT_TRUE(grid.GetFixedColumn(0)->ReadOnly);
    EXPECT_EQ(3, grid.GetFixedColumn(0)->Font);
    EXPECT_EQ(1, grid.GetColumn(0)->Font);
    EXPECT_NE(0u, grid.GetColumn(0)->TextFormat & DT_NOPREFIX);
    EXPECT_EQ(static_cast<UINT>(DT_RIGHT), grid.GetFixedColumn(0)->TextFormat & DT_RIGHT);
    // An unknown column yields 0 instead of failing, for options as for widths below.
    EXPECT_EQ(0u, grid.GetColumnOptions(7));

    // The width setter takes table columns too, so the same call works for the data column 1 and
    // for the fixed column 2.
    grid.SetTableColumnWidth(1, 123, TRUE, FALSE);
    EXPECT_EQ(123, grid.GetTableColumnWidth(1));
    grid.SetTableColumnWidth(2, 44, TRUE, TRUE);
    EXPECT_EQ(44, grid.GetTableColumnWidth(2));
    EXPECT_EQ(0, grid.GetTableColumnWidth(9));
    // Holds the pixel width of a column that was set up as 10 characters wide. Setting 20 with the
    // pixel flag off must therefore give more pixels than before, not 20.
    int nChars = grid.GetTableColumnWidth(0);
    grid.SetTableColumnWidth(0, 20, FALSE, FALSE);
    EXPECT_GT(grid.GetTableColumnWidth(0), nChars);
}

TEST_F(TableGrid, StyleComposition)
{
    DWORD dwStyle = grid.GetGridStyle();
    // The window system takes the scroll bars away while there is nothing to scroll.
    const DWORD kComposed = WS_BORDER | TCLS_SHIFTSELECT | TCLS_COLSIZE | TCLS_ROWHEADER |
                            TCLS_COLHEADER | TCLS_EDITABLE | TCLS_VERTLINES | TCLS_HORZLINES;
    // Compares only the bits listed, so additional style bits do not make the test fail.
    EXPECT_EQ(kComposed, dwStyle & kComposed);
    EXPECT_EQ(0u, dwStyle & (TCLS_NOTIFY | TCLS_FONTPICK | TCLS_MULTISELECT));
    EXPECT_TRUE(grid.IsEditModeOn());

    TTestTableGrid other;
    // Styles passed to Create are not simply taken over: the notify bit survives, the font bit is
    // removed, and multiple selection is added without being asked for.
    ASSERT_TRUE(other.Create(TCLS_NOTIFY | TCLS_EDITABLE | TCLS_COLHEADER | TCLS_FONTPICK, CRect(0, 0, 100, 100), &owner, 5));
    dwStyle = other.GetGridStyle();
    EXPECT_NE(0u, dwStyle & TCLS_NOTIFY);
    EXPECT_NE(0u, dwStyle & TCLS_MULTISELECT);
    EXPECT_EQ(0u, dwStyle & TCLS_FONTPICK);
    // The window is created hidden; tests that need it on screen show it themselves.
    EXPECT_EQ(0u, dwStyle & WS_VISIBLE);
}

// ---- Editing through the text editor ----

TEST_F(TableGrid, EditorsByEditKind)
{
    MakeDictionary(6);
    // The kind depends only on the row here, so one column gives all three answers: row 2 is
    // read-only, row 3 toggles and the others are edited.
    owner.EditKind = [](int col, int row) { return row == 2 ? TGE_READONLY : row == 3 ? TGE_TOGGLE : TGE_EDIT; };
    EXPECT_TRUE(grid.GetCellEditor(1, 0) != NULL);
    // The grid hands out its own current editor and does not make a new one for the cell.
    EXPECT_TRUE(grid.GetCellEditor(1, 0) == grid.GetCurrentEditor());
    EXPECT_TRUE(grid.GetCellEditor(1, 2) == NULL);
    EXPECT_TRUE(grid.GetCellEditor(1, 3) == NULL);

    // An owner's editor window for TGE_OWNER.
    CWnd ownerEditor;
    // Any window will do as the owner's editor, since only its address is compared.
    ASSERT_TRUE(ownerEditor.Create("STATIC", NULL, WS_CHILD, CRect(0, 0, 5, 5), &owner, 9));
    owner.EditKind = [](int, int) { return TGE_OWNER; };
    // The answer to the request is the address of the CWnd object, cast to LRESULT, not a window
    // handle. The object has to live as long as the grid may use it.
    owner.EditRequest = [&ownerEditor](const TGridChange&) { return reinterpret_cast<LRESULT>(&ownerEditor); };
    owner.Flush();
    EXPECT_TRUE(grid.GetCellEditor(0, 4) == &ownerEditor);
    std::vector<TableMessage> requests = owner.Only(TGN_EDITREQUEST);
    ASSERT_EQ(1u, requests.size());
    // The request uses the same record as a stored text, and this marker in the text member tells
    // the two apart.
    EXPECT_EQ(TGCH_EDITOR, requests[0].change.text);
    EXPECT_EQ(0, requests[0].change.column);
    EXPECT_EQ(4, requests[0].change.row);

    // A read-only column has no editor on its cells.
    TTestTableGrid g;
    ASSERT_TRUE(g.Create(0, CRect(0, 0, 300, 200), &owner, kGridId));
    ASSERT_EQ(0, g.AddTableColumn("ro", TGT_TEXT, FALSE, 10, FALSE, NULL, 0x4001));
    g.SetupColumns(3, 0);
    // The owner would allow editing, but the column was added as not editable, and that wins.
    owner.EditKind = [](int, int) { return TGE_EDIT; };
    g.SendMessage(TCLM_GOTOCELL, 0, 1);
    EXPECT_TRUE(g.ActiveEditor == NULL);
}

TEST_F(TableGrid, TypedTextReachesTheOwnerAsSetData)
{
    MakeDictionary(30);
    Show();
    grid.GoToCell(1, 1);
    ASSERT_TRUE(grid.ActiveEditor != NULL && grid.ActiveEditor->m_hWnd != NULL);
    EXPECT_EQ(1, grid.State.CurrentColumn);
    char szText[64];
    grid.ActiveEditor->GetWindowText(szText, sizeof(szText));
    EXPECT_STREQ("", szText);   // row 1 is untranslated

    grid.ActiveEditor->SetWindowText("Übersetzung & mehr");
    // Setting the text by program clears an edit control's modified flag. Without this line the
    // grid would see nothing to store.
    grid.ActiveEditor->SendMessage(EM_SETMODIFY, TRUE);
    owner.Flush();
    // Leaving the cell is what stores the text; no explicit commit is needed.
    grid.SendMessage(TCLM_MOVEDOWN, TRUE);
    std::vector<TableMessage> sets = owner.Only(TGN_SETDATA);
    ASSERT_EQ(1u, sets.size()) << owner.Describe();
    EXPECT_EQ(1, sets[0].change.column);
    EXPECT_EQ(1, sets[0].change.row);
    // The record names the editor's window, so the owner can tell typed text from a value set by
    // the program.
    EXPECT_EQ(grid.ActiveEditor->m_hWnd, sets[0].change.editor);
    EXPECT_EQ("Übersetzung & mehr", sets[0].text);
    // For a text column the text member and the value hold the same pointer.
    EXPECT_EQ(sets[0].change.text, reinterpret_cast<INT_PTR>(sets[0].change.value.psz));
    EXPECT_EQ("Übersetzung & mehr", owner.Texts[1][1]);
    // Only after the owner has accepted does the current row move on, and the same editor is then
    // loaded with the next cell's text.
    EXPECT_EQ(2, grid.GetCurrentRow());
    grid.ActiveEditor->GetWindowText(szText, sizeof(szText));
    EXPECT_STREQ("translation 2", szText);
    EXPECT_STREQ("Übersetzung & mehr", grid.GetCellTextAt(1, 1));
}

TEST_F(TableGrid, RefusedCommitKeepsTheEditorOnTheCell)
{
    MakeDictionary(10);
    Show();
    grid.GoToCell(1, 3);
    ASSERT_TRUE(grid.ActiveEditor != NULL);
    grid.ActiveEditor->SetWindowText("refused text");
    grid.ActiveEditor->SendMessage(EM_SETMODIFY, TRUE);
    // An answer of 0 refuses the text, so the move down has to be given up along with it.
    owner.SetDataAnswer = 0;
    owner.Flush();
    grid.SendMessage(TCLM_MOVEDOWN, TRUE);
    EXPECT_EQ(1u, owner.Only(TGN_SETDATA).size());
    EXPECT_EQ(3, grid.GetCurrentRow());
    char szText[64];
    grid.ActiveEditor->GetWindowText(szText, sizeof(szText));
    EXPECT_STREQ("refused text", szText);
    // The flag stays set after a refusal, so the next attempt still finds the text unsaved.
    EXPECT_NE(0, grid.ActiveEditor->SendMessage(EM_GETMODIFY));
    EXPECT_FALSE(grid.CommitEditor());

    owner.SetDataAnswer = 1;
    EXPECT_TRUE(grid.CommitEditor());
    EXPECT_EQ("refused text", owner.Texts[1][3]);
    // A successful store clears the flag, and with it cleared a further commit succeeds without
    // sending anything.
    EXPECT_EQ(0, grid.ActiveEditor->SendMessage(EM_GETMODIFY));
    // Nothing modified: nothing to store.
    owner.Flush();
    EXPECT_TRUE(grid.CommitEditor());
    EXPECT_TRUE(owner.Only(TGN_SETDATA).empty());
}

TEST_F(TableGrid, LongTextCommitsWhole)
{
    MakeDictionary(5);
    Show();
    // By CommitEditor and by leaving the cell (a text beyond 4095 characters used to be cut there).
    for (int nLength : {1000, 6000}) {
        SCOPED_TRACE(nLength);
        for (bool bLeave : {false, true}) {
            // Comes back to the same cell in each round, because leaving it has moved the current
            // row down.
            grid.GoToCell(0, 2);
            std::string text(static_cast<size_t>(nLength), 'x');
            // A different ending makes a cut visible: a shortened text would lack it.
            text += "end";
            grid.ActiveEditor->SetWindowText(text.c_str());
            grid.ActiveEditor->SendMessage(EM_SETMODIFY, TRUE);
            owner.Flush();
            if (bLeave)
                grid.SendMessage(TCLM_MOVEDOWN, TRUE);
            else
                EXPECT_TRUE(grid.CommitEditor());
            std::vector<TableMessage> sets = owner.Only(TGN_SETDATA);
            ASSERT_EQ(1u, sets.size());
            EXPECT_EQ(text, sets[0].text);
            EXPECT_EQ(text, owner.Texts[0][2]);
        }
    }
}

// ---- Colours ----

struct ColorCase {
    const char* what;
    BOOL itemColors;     // the grid takes item colours
    // The owner offers its colours in all cases; this decides whether the grid asks for them.
    BOOL ownerColors;    // owner colours on, the owner answers with kOwner
    BOOL highlight;      // the cell lies in the highlight rectangle
    UINT options;        // TGO_CURSORCELL / TGO_CURSORROW
    int row;             // 2 = the current row
    int col;
    const char* expected;   // "item", "owner", "selected", "current", "cell", "base"
};

// Each row switches on several sources at once and names the one that must win. The order is item
// colours, owner, highlight, current cell, current row, then the plain colours. Item colours are
// the exception: they do not apply in the current row, so the second case falls to the owner.
const ColorCase kColorCases[] = {
    {"item colours first", TRUE, TRUE, TRUE, TGO_CURSORCELL, 1, 0, "item"},
    {"item colours not in the current row", TRUE, TRUE, FALSE, 0, 2, 0, "owner"},
    {"owner before highlight", FALSE, TRUE, TRUE, 0, 1, 0, "owner"},
    {"highlight", FALSE, FALSE, TRUE, TGO_CURSORCELL, 2, 0, "selected"},
    {"current cell", FALSE, FALSE, FALSE, TGO_CURSORCELL, 2, 0, "current"},
    {"current cell option, other cell of the row", FALSE, FALSE, FALSE, TGO_CURSORCELL, 2, 1, "base"},
    {"current row", FALSE, FALSE, FALSE, TGO_CURSORROW, 2, 1, "cell"},
    {"other rows", FALSE, FALSE, FALSE, TGO_CURSORROW | TGO_CURSORCELL, 1, 1, "base"},
};

TEST_F(TableGrid, ColourPrecedence)
{
    // Unusual colours that differ from each other, so a match cannot come from another source by
    // chance.
    const COLORREF kItemBk = RGB(1, 2, 3), kItemText = RGB(4, 5, 6);
    const COLORREF kOwnerBk = RGB(7, 8, 9), kOwnerText = RGB(10, 11, 12);
    for (const ColorCase& c : kColorCases) {
        SCOPED_TRACE(c.what);
        TTestTableGrid g;
        ASSERT_TRUE(g.Create(0, CRect(0, 0, 300, 200), &owner, kGridId));
        ASSERT_EQ(0, g.AddTableColumn("a", TGT_INT, TRUE, 40, TRUE, NULL, 0x4001 | TCO_ITEMCOLORS));
        ASSERT_EQ(1, g.AddTableColumn("b", TGT_INT, TRUE, 40, TRUE, NULL, 0x4001));
        TValueItem item;
        item.value = 3;
        item.background = kItemBk;
        item.textColor = kItemText;
        g.AddValueItem(0, item);
        // All cells hold 3, the value of the one coloured item, so a missing item colour comes
        // from the precedence and not from the data.
        owner.Ints[0].assign(4, 3);
        owner.Ints[1].assign(4, 3);
        g.SetupColumns(4, 0);
        g.SendMessage(TCLM_GOTOCELL, 0, 2);
        g.SetItemColors(c.itemColors);
        g.SetOption(TGO_CMD_OWNERCOLORS, c.ownerColors);
        owner.CellColor = [&](int, int, int what, COLORREF* p) {
            *p = what ? kOwnerText : kOwnerBk;
            return TRUE;
        };
        if (c.highlight) {
            // Right and bottom are exclusive: the range covers column 0 in rows 0 to 2, and with
            // it both rows that the cases look at.
            RECT range = {0, 0, 1, 3};
            g.SetHighlight(TRUE, &range);
        }
        g.SetOption(c.options, TRUE);
        COLORREF bk = g.GetCellBkColor(c.col, c.row), text = g.GetCellTextColor(c.col, c.row);
        std::string e = c.expected;
        if (e == "item") {
            EXPECT_COLOR(kItemBk, bk);
            EXPECT_COLOR(kItemText, text);
        } else if (e == "owner") {
            EXPECT_COLOR(kOwnerBk, bk);
            EXPECT_COLOR(kOwnerText, text);
        } else if (e == "selected") {
            EXPECT_COLOR(g.Colors.SelectedBk, bk);
            EXPECT_COLOR(g.Colors.SelectedText, text);
        } else if (e == "current") {
            EXPECT_COLOR(g.Colors.CurrentBk, bk);
            EXPECT_COLOR(g.Colors.CurrentText, text);
        } else if (e == "cell") {
            EXPECT_COLOR(g.Colors.CellBk, bk);
            EXPECT_COLOR(g.Colors.CellText, text);
        } else {
            // The call names the base class to get past the grid's own colour rules; the result
            // must be what the base would paint.
            EXPECT_COLOR(g.TCell::GetCellBkColor(c.col, c.row), bk);
            EXPECT_COLOR(g.TCell::GetCellTextColor(c.col, c.row), text);
        }
        // The owner outlives this round, so its answer is withdrawn before the next grid is set
        // up.
        owner.CellColor = nullptr;
    }
}

TEST_F(TableGrid, OwnerColourRequestCarriesTheCell)
{
    MakeDictionary(5);
    grid.SetOption(TGO_CMD_OWNERCOLORS, TRUE);
    // -1 is neither a column nor a row, so a callback that was never reached shows up in the
    // checks.
    int seenCol = -1, seenRow = -1, seenWhat = -1;
    owner.CellColor = [&](int col, int row, int what, COLORREF*) {
        seenCol = col;
        seenRow = row;
        seenWhat = what;
        // FALSE means that the owner has no colour for the cell. The request is recorded all the
        // same.
        return FALSE;
    };
    grid.GetCellTextColor(1, 4);
    EXPECT_EQ(1, seenCol);
    EXPECT_EQ(4, seenRow);
    // 1 asks for the text colour and 0 for the background.
    EXPECT_EQ(1, seenWhat);
    grid.GetCellBkColor(-1, 3);   // the row's background: the table column count stands for no column
    // Table columns run from 0 to 2, so 3 is free to mean the row as a whole.
    EXPECT_EQ(3, seenCol);
    EXPECT_EQ(0, seenWhat);
}

// The row header's cells ask the owner for their colours only once it wants that (the marks of a row's
// state beside its number); the data cells keep their own precedence.
TEST_F(TableGrid, RowHeaderColoursComeFromTheOwnerWhenAsked)
{
    MakeDictionary(5);
    grid.SetRowHeight(-1, 20);
    const COLORREF kMark = RGB(250, 128, 114), kMarkText = RGB(0, 0, 0);
    std::vector<int> askedColumns;
    owner.CellColor = [&](int col, int row, int what, COLORREF* p) {
        askedColumns.push_back(col);
        if (row != 2)
            return FALSE;
        *p = what ? kMarkText : kMark;
        return TRUE;
    };
    // Read while the option is off, these are the plain fixed colours that later rows without an
    // answer must fall back to.
    const COLORREF base = grid.GetFixedCellBkColor(0, 2), baseText = grid.GetFixedCellTextColor(0, 2);
    EXPECT_TRUE(askedColumns.empty());   // off: the owner is not asked
    grid.SetOption(TGO_CMD_ROWHEADERCOLORS, TRUE);
    EXPECT_COLOR(kMark, grid.GetFixedCellBkColor(0, 2));
    EXPECT_COLOR(kMarkText, grid.GetFixedCellTextColor(0, 2));
    ASSERT_FALSE(askedColumns.empty());
    EXPECT_EQ(2, askedColumns[0]);   // the fixed column's table column
    EXPECT_COLOR(base, grid.GetFixedCellBkColor(0, 1));   // no answer: the fixed colours
    EXPECT_COLOR(baseText, grid.GetFixedCellTextColor(0, 1));
    askedColumns.clear();
    // The row header option alone must not affect the data cells, so the list stays empty after
    // this call.
    grid.GetCellBkColor(0, 2);
    EXPECT_TRUE(askedColumns.empty());   // data cells ask only with owner colours on

    // Painted: the row-number cell of row 2 is filled with the mark, the one of row 1 is not.
    CRect rcWindow, rcMarked, rcPlain;
    // The row header is outside the client area, so the whole window is painted, and screen
    // positions are turned into bitmap positions by subtracting the window's corner.
    grid.GetWindowRect(&rcWindow);
    grid.GetCellScreenRect(&rcMarked, 2, 2);
    grid.GetCellScreenRect(&rcPlain, 2, 1);
    TBitmap bitmap(rcWindow.Width(), rcWindow.Height());
    PaintWindow(grid, bitmap);
    // The number is right-aligned, so 3 pixels from the left edge is background and not a digit.
    // 10 is the middle of the 20-pixel row.
    EXPECT_COLOR(kMark, bitmap.Pixel(rcMarked.left - rcWindow.left + 3, rcMarked.top - rcWindow.top + 10));
    EXPECT_COLOR(base, bitmap.Pixel(rcPlain.left - rcWindow.left + 3, rcPlain.top - rcWindow.top + 10));
    grid.SetOption(TGO_CMD_ROWHEADERCOLORS, FALSE);
    EXPECT_COLOR(base, grid.GetFixedCellBkColor(0, 2));
    owner.CellColor = nullptr;
}

// ---- Painted cells ----

TEST_F(TableGrid, ColourAndOwnerDrawnCellsPaint)
{
    ASSERT_EQ(0, grid.AddTableColumn("colour", TGT_COLOR, TRUE, 60, TRUE, NULL, 0x4001));
    ASSERT_EQ(1, grid.AddTableColumn("drawn", TGT_INT, TRUE, 60, TRUE, NULL, 0x4001 | TCO_OWNERDRAW));
    ASSERT_EQ(2, grid.AddTableColumn("text", TGT_TEXT, TRUE, 60, TRUE, NULL, 0x4001));
    owner.ColorValues[0] = {RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 150, 0), RGB(90, 90, 90)};
    owner.Ints[1].assign(4, 0);
    owner.Texts[2].assign(4, "");
    grid.SetupColumns(4, 0);
    grid.SetRowHeight(-1, 20);
    // Puts the current cell in the text column, away from the cells whose pixels are compared.
    grid.SendMessage(TCLM_GOTOCELL, 2, 3);
    owner.Flush();

    CRect rcClient;
    grid.GetClientRect(&rcClient);
    TBitmap bitmap(rcClient.Width(), rcClient.Height());
    PaintClient(grid, bitmap);
    // Column 0 spans x 0..59, rows are 20 pixels high.
    EXPECT_COLOR(RGB(200, 0, 0), bitmap.Pixel(30, 10));
    // Row 1 covers y 20 to 39, so 30 is its middle, as 10 is for row 0.
    EXPECT_COLOR(RGB(0, 0, 200), bitmap.Pixel(30, 30));
    EXPECT_COLOR(RGB(0, 150, 0), bitmap.Pixel(5, 45));
    // The owner filled its cells in TGN_DRAWCELL.
    EXPECT_COLOR(owner.DrawFill, bitmap.Pixel(90, 10));
    EXPECT_COLOR(owner.DrawFill, bitmap.Pixel(90, 50));
    std::vector<TableMessage> draws = owner.Only(TGN_DRAWCELL);
    // At least one message for each of the 4 rows; a cell drawn twice is allowed.
    ASSERT_GE(draws.size(), 4u);
    for (const TableMessage& m : draws) {
        SCOPED_TRACE(m.draw.row);
        EXPECT_EQ(1, m.draw.column);
        EXPECT_EQ(kGridId, m.wParam);
        // Column 1 starts after the 60 pixels of column 0. Its right edge would be 120, and one
        // less keeps the owner from painting over the grid line.
        EXPECT_EQ(60, m.draw.rect.left);
        EXPECT_EQ(119, m.draw.rect.right);   // right and bottom reduced by 1
        // The rows follow each other without a gap, so row 2 starts at 40.
        EXPECT_EQ(m.draw.row * 20, m.draw.rect.top);
        EXPECT_EQ(m.draw.row == 3 ? TGDS_NORMAL : TGDS_NORMAL, m.draw.state);
    }
    // Grid lines stay around colour cells: the right line of column 0 and the bottom line of row 0.
    EXPECT_COLOR(grid.Colors.GridLine, bitmap.Pixel(59, 10));
    // The lines belong to the cell's own area: x 59 is the last pixel of column 0 and y 19 the
    // last of row 0.
    EXPECT_COLOR(grid.Colors.GridLine, bitmap.Pixel(30, 19));
}

TEST_F(TableGrid, NoPaintLeavesThePixels)
{
    MakeDictionary(5);
    grid.SetOption(TGO_NOPAINT, TRUE);
    CRect rcClient;
    grid.GetClientRect(&rcClient);
    // The bitmap is filled with a colour the grid does not use, so an unchanged pixel proves that
    // nothing was painted.
    TBitmap bitmap(rcClient.Width(), rcClient.Height(), RGB(1, 2, 3));
    PaintClient(grid, bitmap);
    EXPECT_COLOR(RGB(1, 2, 3), bitmap.Pixel(10, 10));
    grid.SetOption(TGO_NOPAINT, FALSE);
    // Paints into the same bitmap again, which shows that the option, and not the test's setup,
    // kept the pixels.
    PaintClient(grid, bitmap);
    EXPECT_NE(RGB(1, 2, 3), bitmap.Pixel(10, 10));
}

// ---- Fonts and messages ----

TEST_F(TableGrid, ColumnFontMessages)
{
    MakeDictionary(3);
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    // A negative height gives the character height instead of the cell height. It is also easy to
    // recognise when the font is read back.
    lf.lfHeight = -20;
    strcpy(lf.lfFaceName, "Arial");
    HFONT hFont = ::CreateFontIndirectA(&lf);
    int nFonts = grid.GetFontCount();
    // The high word of lParam is the table column.
    EXPECT_EQ(1, grid.SendMessage(TGN_SETCOLUMNFONT, reinterpret_cast<WPARAM>(hFont), MAKELPARAM(0, 1)));
    EXPECT_EQ(nFonts + 1, grid.GetFontCount());
    EXPECT_EQ(1, grid.SendMessage(TGN_SETCOLUMNFONT, reinterpret_cast<WPARAM>(hFont), MAKELPARAM(0, 0)));
    EXPECT_EQ(nFonts + 1, grid.GetFontCount());   // an equal font is reused
    // A column in the row header does not take a font this way, so the answer is 0.
    EXPECT_EQ(0, grid.SendMessage(TGN_SETCOLUMNFONT, reinterpret_cast<WPARAM>(hFont), MAKELPARAM(0, 2)));   // fixed
    EXPECT_EQ(0, grid.SendMessage(TGN_SETCOLUMNFONT, 0, MAKELPARAM(0, 1)));
    HFONT hGot = reinterpret_cast<HFONT>(grid.SendMessage(TGN_GETCOLUMNFONT, 1));
    LOGFONT got;
    // Compares the font's description and not its handle, since the grid may hold a font of its
    // own with the same properties.
    ASSERT_EQ(static_cast<int>(sizeof(got)), ::GetObjectA(hGot, sizeof(got), &got));
    EXPECT_EQ(-20, got.lfHeight);
    EXPECT_EQ(0, grid.SendMessage(TGN_GETCOLUMNFONT, 9));
    ::DeleteObject(hFont);

    CFont big;
    lf.lfHeight = -30;
    ASSERT_TRUE(big.CreateFontIndirect(&lf));
    int nHeight = grid.GetRowHeight(0);
    EXPECT_EQ(NULL, grid.SetGridFont(&big, 0x200, TRUE));
    // The larger font must make the rows higher too, or its text would be cut.
    EXPECT_GT(grid.GetRowHeight(0), nHeight);
    // With NULL the call only asks for a font. The two values lead to fonts 1 and 3, the ones used
    // by data and fixed columns, and 0 leads to none.
    EXPECT_TRUE(grid.SetGridFont(NULL, 0x200, FALSE) == grid.GetFont(1));
    EXPECT_TRUE(grid.SetGridFont(NULL, 0x400, FALSE) == grid.GetFont(3));
    EXPECT_TRUE(grid.SetGridFont(NULL, 0, FALSE) == NULL);
}

TEST_F(TableGrid, ScreenRectanglesAndHitTest)
{
    MakeDictionary(20);
    Show();
    grid.SetTableColumnWidth(0, 100, TRUE, FALSE);
    grid.SetTableColumnWidth(1, 120, TRUE, FALSE);
    RECT rc;
    grid.GetCellScreenRect(&rc, 1, 2);
    EXPECT_EQ(120, rc.right - rc.left);
    int col = -1, row = -1;
    // Goes the way back, from a point inside the rectangle to its cell. The result is a table
    // column, as it was for the rectangle.
    ASSERT_TRUE(grid.HitTest(rc.left + 5, rc.top + 3, &col, &row));
    EXPECT_EQ(1, col);
    EXPECT_EQ(2, row);
    EXPECT_EQ(2, grid.RowFromPoint(rc.left + 5, rc.top + 3));

    RECT rcFixed;
    // Table column 2 is the row header. Its rectangle has the same top as the data cell's and ends
    // no further right than that cell begins.
    grid.GetCellScreenRect(&rcFixed, 2, 2);
    EXPECT_EQ(rc.top, rcFixed.top);
    EXPECT_LT(rcFixed.right, rc.left + 1);
    ASSERT_TRUE(grid.HitTest(rcFixed.left + 3, rcFixed.top + 3, &col, &row));
    EXPECT_EQ(2, col);
    EXPECT_EQ(2, row);

    CRect rcWindow;
    grid.GetWindowRect(&rcWindow);
    // A point beside the window belongs to no row, even at the height of one.
    EXPECT_EQ(-1, grid.RowFromPoint(rcWindow.right + 5, rc.top + 3));

    RECT rcCurrent;
    grid.GoToCell(0, 4);
    // Column -1 asks for the current cell and ignores the row given, here 0 while the current row
    // is 4.
    grid.GetCellScreenRect(&rcCurrent, -1, 0);
    RECT rcExpected;
    grid.GetCellScreenRect(&rcExpected, 0, 4);
    EXPECT_TRUE(::EqualRect(&rcCurrent, &rcExpected));
    grid.GetCellScreenRect(&rc, 7, 0);
    // An unknown column gives an empty rectangle, so callers can test for it.
    EXPECT_TRUE(::IsRectEmpty(&rc));
}

TEST_F(TableGrid, FocusCommandsAndForwardedChars)
{
    // Without an editor on the current cell the focus stays on the grid itself.
    owner.EditKind = [](int, int) { return TGE_READONLY; };
    // The edit kind is set before the table is built, so no editor has been opened by the time the
    // focus arrives.
    MakeDictionary(5);
    owner.ShowWindow(SW_SHOWNOACTIVATE);
    grid.SetOption(TGO_CURSORROW | TGO_ROWUNTILFOCUS, TRUE);
    owner.Flush();
    grid.SetFocus();
    std::vector<UINT> commands = owner.Commands();
    EXPECT_NE(commands.end(), std::find(commands.begin(), commands.end(), static_cast<UINT>(TGC_SETFOCUS)));
    // The cursor row is shown only until the grid gets the focus for the first time; then both
    // bits are cleared together.
    EXPECT_EQ(0u, grid.GetOptions() & (TGO_CURSORROW | TGO_ROWUNTILFOCUS));
    owner.Flush();
    owner.SetFocus();
    commands = owner.Commands();
    // Losing the focus is reported separately, once the owner has taken it.
    EXPECT_NE(commands.end(), std::find(commands.begin(), commands.end(), static_cast<UINT>(TGC_KILLFOCUS)));

    grid.SetOption(TGO_FORWARDKEYS, TRUE);
    owner.Flush();
    // Calls the handler for a character typed in the editor directly. With the option on, the
    // owner gets it as one WM_NOTIFY.
    grid.OnEditChar('a', 0);
    std::vector<TableMessage> notes = owner.Only(WM_NOTIFY);
    ASSERT_EQ(1u, notes.size());
}

// ---- Title tips over cells ----

TEST_F(TableGrid, TitleTipOverACellWhoseTextDoesNotFit)
{
    MakeDictionary(10);
    // At 60 pixels row 3 is far too narrow for its text, while the text of row 4 fits. The two
    // rows differ in nothing else that matters for the tip.
    owner.Texts[0][3] = "a source text much longer than the narrow column that holds it";
    owner.Texts[0][4] = "ok";
    Show();
    grid.SetTableColumnWidth(0, 60, TRUE, FALSE);
    // The rows must be 20 pixels high for the positions below: y 85 is in row 4 and y 65 in row 3.
    grid.SetRowHeight(-1, 20);
    grid.GoToCell(0, 0);   // nothing scrolled: client x 0..59 is table column 0
    // Moves the real cursor along with the message, so that a check of the cursor's position
    // agrees with the coordinates sent.
    auto moveTo = [&](int x, int y) {
        POINT pt = {x, y};
        grid.ClientToScreen(&pt);
        ::SetCursorPos(pt.x, pt.y);
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    };
    moveTo(20, 4 * 20 + 5);   // row 4: the text fits
    EXPECT_FALSE(grid.GetTitleTip().IsWindowVisible());
    moveTo(20, 3 * 20 + 5);   // row 3: it does not
    EXPECT_TRUE(grid.GetTitleTip().IsWindowVisible());
    // A move of the current cell hides it.
    grid.GoToCell(0, 5);
    EXPECT_FALSE(grid.GetTitleTip().IsWindowVisible());

    // Switched off, or taken from the owner.
    grid.SetOption(TGO_NOTITLETIP, TRUE);
    // Points at the row that showed a tip before, so only the option can be what keeps it hidden.
    moveTo(22, 3 * 20 + 6);
    EXPECT_FALSE(grid.GetTitleTip().IsWindowVisible());
    grid.SetOption(TGO_NOTITLETIP, FALSE);
    grid.SetOption(TGO_OWNERTITLETIP, TRUE);
    owner.Flush();
    // The text of row 4 fits, yet the owner must be asked, since with this option the tip comes
    // from it.
    moveTo(24, 4 * 20 + 7);
    ASSERT_FALSE(owner.Messages.empty());
    // The owner may have received other messages as well, so the record is searched for the one
    // request. Here the cell address is in wParam and the grid's id in lParam, the other way round
    // than in TGN_GETDATA.
    bool bAsked = false;
    for (const TableMessage& m : owner.Messages)
        bAsked = bAsked || (m.message == TGN_GETTITLETIP && m.wParam == 0x00000004 && m.lParam == kGridId);
    EXPECT_TRUE(bAsked) << owner.Describe();
    // Hidden explicitly so that the tip does not stay on the screen at the end of the test.
    grid.GetTitleTip().TitleTipHide();
}

} // namespace
