// Tests of CMaskEdit as a real window: typing, keys, clipboard, WM_SETTEXT, undo, overwrite mode, caret.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/CMaskEdit.h"
#include "TypedTexts.h"

namespace {

// Counts the calls of CountBeep. The hook is a plain function pointer without a context argument,
// so the count has to live outside the fixture; SetUp resets it, and the table tests that check
// beeps reset it before each case.
int g_nBeeps = 0;

// Takes the place of the control's real beep while a test runs. It also checks the tone, so a beep
// with another frequency or duration fails the test in which it sounds.
void CountBeep(DWORD dwFreq, DWORD dwDuration)
{
    ++g_nBeeps;
    EXPECT_EQ(500u, dwFreq);
    EXPECT_EQ(500u, dwDuration);
}

// Messages sent straight to a window do not update the thread's key state, so code that asks
// GetKeyState for Shift or Ctrl would see neither. This writes the state by hand; the high bit
// (0x80) is the one that means "down". The keys stay down until the next call, so a test that sets
// them must clear them again.
void SetModifiers(BOOL bShift, BOOL bCtrl)
{
    BYTE state[256];
    ::GetKeyboardState(state);
    // The generic code and the left-hand code are set together, so the answer is the same
    // whichever of the two is asked for.
    state[VK_SHIFT] = state[VK_LSHIFT] = bShift ? 0x80 : 0;
    state[VK_CONTROL] = state[VK_LCONTROL] = bCtrl ? 0x80 : 0;
    ::SetKeyboardState(state);
}

// A temporary control without a window is enough, because the mode is shared by all controls and
// outlives the object that set it.
void SetOverwrite(BOOL bOverwrite)
{
    CMaskEdit().SetOverwriteMode(bOverwrite);
}

// Replaces the clipboard's content by text (NULL: empties it).
BOOL PutClipboardText(LPCSTR lpszText)
{
    if (!::OpenClipboard(NULL))
        return FALSE;
    ::EmptyClipboard();
    // Emptying the clipboard alone counts as success, so a NULL text returns TRUE once the
    // clipboard could be opened.
    BOOL bDone = TRUE;
    if (lpszText != NULL) {
        size_t nLength = strlen(lpszText);
        // SetClipboardData needs a movable global block, and CF_TEXT ends at the terminator, hence
        // the extra byte.
        HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, nLength + 1);
        memcpy(::GlobalLock(hMem), lpszText, nLength + 1);
        ::GlobalUnlock(hMem);
        // After a successful call the system owns the block, so it must not be freed or written to
        // here.
        bDone = ::SetClipboardData(CF_TEXT, hMem) != NULL;
    }
    ::CloseClipboard();
    return bDone;
}

// Wide counterpart of PutClipboardText, for text that the ANSI code page cannot hold.
BOOL PutClipboardWide(const CWideString& text)
{
    if (!::OpenClipboard(NULL))
        return FALSE;
    ::EmptyClipboard();
    // The size is in bytes, not characters: a text of two UTF-16 units needs (2 + 1) * 2 = 6 bytes
    // with its terminator.
    size_t nBytes = (text.size() + 1) * sizeof(WCHAR);
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    memcpy(::GlobalLock(hMem), text.c_str(), nBytes);
    ::GlobalUnlock(hMem);
    BOOL bDone = ::SetClipboardData(CF_UNICODETEXT, hMem) != NULL;
    ::CloseClipboard();
    return bDone;
}

// An empty result can mean that the clipboard was not opened, that it held no text or that the
// text was empty; the three cases are not told apart.
CWideString ClipboardWide()
{
    CWideString text;
    if (!::OpenClipboard(NULL))
        return text;
    HANDLE hData = ::GetClipboardData(CF_UNICODETEXT);
    if (hData != NULL) {
        text = static_cast<const WCHAR*>(::GlobalLock(hData));
        ::GlobalUnlock(hData);
    }
    ::CloseClipboard();
    return text;
}

// Returns a marker in parentheses instead of text when there is none to read, so that a failed
// comparison prints the reason. Windows converts between CF_UNICODETEXT and CF_TEXT on request, so
// this also reads text that was put there as Unicode.
std::string ClipboardText()
{
    std::string text = "(no text)";
    if (!::OpenClipboard(NULL))
        return "(not opened)";
    HANDLE hData = ::GetClipboardData(CF_TEXT);
    if (hData != NULL) {
        // The text is copied while the block is locked and the clipboard open; the handle still
        // belongs to the clipboard and is not freed.
        text = static_cast<LPCSTR>(::GlobalLock(hData));
        ::GlobalUnlock(hData);
    }
    ::CloseClipboard();
    return text;
}

// A selection as GetSel reports it: the end is exclusive, and start equal to end is a bare caret.
// For example 6..8 covers the characters 6 and 7.
struct Sel {
    int start;
    int end;
    bool operator==(const Sel& other) const { return start == other.start && end == other.end; }
};

// Lets gtest print a selection as "1..14" in a failure message instead of its raw bytes. It has to
// stay in the namespace of Sel to be found.
std::ostream& operator<<(std::ostream& os, const Sel& sel)
{
    return os << sel.start << ".." << sel.end;
}

// Creates real edit windows on one parent and feeds them messages synchronously, with no message
// loop. The beep hook, the key state and the overwrite mode are shared beyond one control, so they
// are set to a known state before each test and put back after it.
class MaskEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_nBeeps = 0;
        m_pfnOldBeep = CMaskEdit::SetBeepProc(CountBeep);
        SetModifiers(FALSE, FALSE);
        SetOverwrite(FALSE);
        m_hParent = SharedParent();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // parent window.
        ASSERT_TRUE(m_hParent != NULL) << "error " << ::GetLastError();
    }

    // One visible parent for every test: under Wine without a window manager, destroying a
    // visible top-level window waits for a state change that never comes.
    static HWND SharedParent()
    {
        // Lives across tests. IsWindow is FALSE for NULL, so the first call creates the window;
        // later calls create it again only if the handle has stopped being a window.
        static HWND hParent = NULL;
        if (!::IsWindow(hParent))
            hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 420, 120, NULL, NULL,
                                        ::GetModuleHandleA(NULL), NULL);
        return hParent;
    }

    void TearDown() override
    {
        // The controls go first, while the counting hook is still installed, so that nothing done
        // during their destruction reaches the real beep.
        m_edits.clear();
        CMaskEdit::SetBeepProc(m_pfnOldBeep);
        SetModifiers(FALSE, FALSE);
        SetOverwrite(FALSE);
    }

    // Creates a control and returns a reference to it; m_edits keeps ownership, so callers must
    // not delete it. The reference is valid until m_edits is cleared. A style passed in replaces
    // ES_AUTOHSCROLL rather than adding to it.
    CMaskEdit& MakeEdit(LPCSTR lpszMask = NULL, LPCSTR lpszDefault = NULL, DWORD dwStyle = ES_AUTOHSCROLL)
    {
        // The vector holds pointers, so a reference from an earlier call stays good when a later
        // call makes the vector grow.
        m_edits.emplace_back(new CMaskEdit(lpszMask, lpszDefault));
        CMaskEdit& edit = *m_edits.back();
        // Stacks the controls 30 pixels apart: the first has its top at 4, the second at 34. A
        // destroyed window keeps its place in m_edits, so later ones still go further down.
        int nTop = 4 + 30 * static_cast<int>(m_edits.size() - 1);
        CRect rect(4, nTop, 404, nTop + 24);
        EXPECT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | dwStyle, rect, CWnd::FromHandle(m_hParent),
                                static_cast<UINT>(m_edits.size())));
        return edit;
    }

    // Reads the text through the ANSI interface, where a character the code page lacks comes back
    // as '?'. Tests of Unicode text therefore use GetText of the control.
    static std::string Text(CMaskEdit& edit)
    {
        CString text;
        edit.GetWindowText(text);
        return std::string(text);
    }

    static Sel Selection(CMaskEdit& edit)
    {
        Sel sel = {0, 0};
        edit.GetSel(sel.start, sel.end);
        return sel;
    }

    // Sends what one keystroke would deliver. No TranslateMessage runs here, so WM_CHAR has to be
    // sent by hand; nChar is 0 for keys that produce no character. The key-up value is a repeat
    // count of 1 with the two top bits that Windows sets on a release.
    static void Press(CMaskEdit& edit, UINT nKey, UINT nChar)
    {
        edit.SendMessage(WM_KEYDOWN, nKey, 1);
        if (nChar != 0)
            edit.SendMessage(WM_CHAR, nChar, 1);
        edit.SendMessage(WM_KEYUP, nKey, 0xC0000001);
    }

    // Types a script: plain characters, and keys in braces: {BS} {DEL} {HOME} {END} {LEFT} {RIGHT}
    // {INS} {TAB} {ENTER} {ESC}, or {^X} for Ctrl with a letter; a leading + holds Shift and a
    // leading ^ holds Ctrl while the key goes down and up.
    static void Keys(CMaskEdit& edit, LPCSTR lpszScript)
    {
        for (LPCSTR p = lpszScript; *p != '\0'; ++p) {
            if (*p != '{') {
                // VkKeyScanA gives -1 when the keyboard layout has no key for the character; the
                // key code is then 0 and WM_CHAR still carries the character. The high byte, which
                // tells the modifiers, is dropped, so a capital letter is typed without Shift
                // being down.
                SHORT nScan = ::VkKeyScanA(*p);
                Press(edit, nScan == -1 ? 0 : LOBYTE(nScan), static_cast<unsigned char>(*p));
                continue;
            }
            LPCSTR pEnd = strchr(p, '}');
            // A fatal assertion leaves only this function; the test that called Keys goes on after
            // it, already marked as failed.
            ASSERT_TRUE(pEnd != NULL) << lpszScript;
            std::string name(p + 1, pEnd);
            // Stops on the closing brace; the loop's own step then moves past it.
            p = pEnd;
            BOOL bShift = FALSE;
            BOOL bCtrl = FALSE;
            // Takes the prefixes off one at a time, so they may be combined in either order:
            // "+^HOME" leaves "HOME" with both flags set.
            while (!name.empty() && (name[0] == '+' || name[0] == '^')) {
                (name[0] == '+' ? bShift : bCtrl) = TRUE;
                name.erase(0, 1);
            }
            // A ch of 0 marks a key for which Press sends no WM_CHAR. Escape, Tab, Enter and
            // Backspace do carry one, as they do on a real keyboard.
            static const struct {
                LPCSTR name;
                UINT key;
                UINT ch;
            } keys[] = {
                {"BS", VK_BACK, 8},        {"DEL", VK_DELETE, 0}, {"HOME", VK_HOME, 0},  {"END", VK_END, 0},
                {"LEFT", VK_LEFT, 0},      {"RIGHT", VK_RIGHT, 0}, {"INS", VK_INSERT, 0}, {"TAB", VK_TAB, '\t'},
                {"ENTER", VK_RETURN, '\r'}, {"ESC", VK_ESCAPE, 0x1B},
            };
            UINT nKey = 0;
            UINT nChar = 0;
            for (const auto& key : keys) {
                if (name == key.name) {
                    nKey = key.key;
                    nChar = key.ch;
                }
            }
            // A capital letter is its own virtual key code, and Ctrl turns its character into the
            // low five bits: for "{^V}" the key is 0x56 and the character 0x16. The letter must be
            // written in upper case. Without the ^ a single letter in braces is an unknown key.
            if (nKey == 0 && name.size() == 1 && bCtrl) {
                nKey = static_cast<UINT>(name[0]);
                nChar = static_cast<UINT>(name[0]) & 0x1F;
            }
            ASSERT_NE(0u, nKey) << "unknown key " << name;
            // The modifiers cover exactly this one key and are released at once, so they cannot
            // leak into the next part of the script.
            SetModifiers(bShift, bCtrl);
            Press(edit, nKey, nChar);
            SetModifiers(FALSE, FALSE);
        }
    }

    HWND m_hParent = NULL;
    // Owns the controls in the order of creation, including those whose window a test has already
    // destroyed.
    std::vector<std::unique_ptr<CMaskEdit>> m_edits;
    CMaskEdit::BeepProc m_pfnOldBeep = NULL;
};

// The positions that many expected values below rest on: literals stand at 0, 4, 5 and 9, digits
// at 1 to 3, 6 to 8 and 10 to 13. The field is 14 characters long, so a caret at 14 is behind the
// last digit.
const LPCSTR PHONE = "(DDD) DDD-DDDD";

// A plain single-line field, and the style of the grid's in-place editors.
const DWORD EDIT_STYLES[] = {ES_AUTOHSCROLL, ES_MULTILINE | ES_AUTOHSCROLL};

// A field with a mask and no text shows a '0' for each D, takes its limit from the length of the
// mask, and does not count as modified.
TEST_F(MaskEditTest, CreatedMaskedFieldShowsItsTemplateAndIsLimited)
{
    CMaskEdit& edit = MakeEdit(PHONE);
    EXPECT_EQ("(000) 000-0000", Text(edit));
    EXPECT_EQ(14u, edit.GetLimitText());
    EXPECT_FALSE(edit.GetModify());
    // Typing at the end goes to the system's handling, which the limit stops.
    edit.SetSel(14, 14);
    Keys(edit, "5");
    EXPECT_EQ("(000) 000-0000", Text(edit));
}

// Runs each case in both edit styles, since the system handles some keys, such as Tab, differently
// in a multi-line edit while the results here must be the same.
TEST_F(MaskEditTest, TypingSequences)
{
    // One run: set the text, set the selection, type the script, then compare text, selection and
    // number of beeps.
    struct Case {
        LPCSTR what;
        LPCSTR pattern;
        BOOL overwrite;
        LPCSTR text;    // set through WM_SETTEXT first
        int start;      // selection before typing
        int end;
        LPCSTR keys;
        LPCSTR out;
        int outStart;
        int outEnd;
        int beeps;
    };
    // Plain Home and End go to the first and last digit (1 and 13), but with Shift they select to
    // the real ends (0 and 14). In the selection case, 2..11 of "(123) 456-7890" is reset to
    // "(100) 000-0890" and the 9 lands on position 2, giving "(190) 000-0890" with the caret at 3.
    // A refused character beeps and leaves the caret where it is; the S position instead turns it
    // into a blank without a beep.
    static const Case cases[] = {
        {"digits skip the literals", PHONE, FALSE, "", 0, 0, "{HOME}5551234567", "(555) 123-4567", 14, 14, 0},
        {"Home puts the caret on the first digit", PHONE, FALSE, "", 9, 9, "{HOME}", "(000) 000-0000", 1, 1, 0},
        {"End puts the caret on the last digit", PHONE, FALSE, "", 0, 0, "{END}", "(000) 000-0000", 13, 13, 0},
        {"Right jumps over ') '", PHONE, FALSE, "", 3, 3, "{RIGHT}", "(000) 000-0000", 6, 6, 0},
        {"Left stops at the first digit", PHONE, FALSE, "", 1, 1, "{LEFT}", "(000) 000-0000", 1, 1, 0},
        {"Left goes back over the literals", PHONE, FALSE, "", 6, 6, "{LEFT}", "(000) 000-0000", 3, 3, 0},
        {"Right past the last digit", PHONE, FALSE, "", 13, 13, "{RIGHT}", "(000) 000-0000", 14, 14, 0},
        {"a letter in a digit beeps", PHONE, FALSE, "", 1, 1, "5x", "(500) 000-0000", 2, 2, 1},
        {"the placeholder is accepted", PHONE, FALSE, "(123) 456-7890", 1, 1, "0", "(023) 456-7890", 2, 2, 0},
        {"a character typed on a literal only moves on", PHONE, FALSE, "", 4, 4, "7", "(000) 000-0000", 6, 6, 0},
        {"Shift+End selects to the end", PHONE, FALSE, "", 1, 1, "{+END}", "(000) 000-0000", 1, 14, 0},
        {"Shift+Home selects from the start", PHONE, FALSE, "", 13, 13, "{+HOME}", "(000) 000-0000", 0, 13, 0},
        {"typing over a selection resets it", PHONE, FALSE, "(123) 456-7890", 2, 11, "9",
         "(190) 000-0890", 3, 3, 0},
        {"S takes a sign", "SDD", FALSE, " 12", 0, 0, "-", "-12", 1, 1, 0},
        {"S turns anything else into its placeholder", "SDD", FALSE, "+12", 0, 0, "x", " 12", 1, 1, 0},
        {"H uppercases", "HH", FALSE, "", 0, 0, "fa", "FA", 2, 2, 0},
        {"h lowercases", "hh", FALSE, "", 0, 0, "FA", "fa", 2, 2, 0},
        {"A uppercases and rejects digits", "AA", FALSE, "", 0, 0, "b1", "B ", 1, 1, 1},
        {"Tab and Enter type nothing", "DD", FALSE, "12", 0, 0, "{TAB}{ENTER}", "12", 0, 0, 0},
        {"Escape is no character of the field", "LL", FALSE, "ab", 0, 0, "{ESC}", "ab", 0, 0, 1},
        {"plain typing inserts", NULL, FALSE, "", 0, 0, "abc", "abc", 3, 3, 0},
        {"plain Home and typing", NULL, FALSE, "hello", 5, 5, "{HOME}X", "Xhello", 1, 1, 0},
        {"plain Right and Left", NULL, FALSE, "hello", 0, 0, "{RIGHT}{RIGHT}{RIGHT}{LEFT}", "hello", 2, 2, 0},
        {"plain Shift+Left extends", NULL, FALSE, "hello", 5, 5, "{+LEFT}{+LEFT}", "hello", 3, 5, 0},
        {"plain Shift+Home", NULL, FALSE, "hello", 4, 4, "{+HOME}", "hello", 0, 4, 0},
        {"plain End", NULL, FALSE, "hello", 0, 0, "{END}", "hello", 5, 5, 0},
        {"plain Shift+End", NULL, FALSE, "hello", 1, 1, "{+END}", "hello", 1, 5, 0},
        {"plain Tab types nothing", NULL, FALSE, "ab", 2, 2, "{TAB}", "ab", 2, 2, 0},
        {"overwrite replaces characters", NULL, TRUE, "hello", 0, 0, "J", "Jello", 1, 1, 0},
        {"overwrite over a selection replaces it", NULL, TRUE, "hello", 1, 4, "X", "hXo", 2, 2, 0},
        {"overwrite at the end appends", NULL, TRUE, "hello", 5, 5, "!?", "hello!?", 7, 7, 0},
        {"overwrite writes no control character", NULL, TRUE, "hello", 1, 1, "{ESC}", "hello", 1, 1, 0},
    };
    for (DWORD dwStyle : EDIT_STYLES) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " (style " << std::hex << dwStyle << ")");
            g_nBeeps = 0;
            // The mode outlasts a case, so each case sets it, also when it wants FALSE.
            SetOverwrite(c.overwrite);
            CMaskEdit& edit = MakeEdit(c.pattern, NULL, dwStyle);
            // The text must come before the selection, because setting the text moves the caret.
            edit.SetWindowText(c.text);
            edit.SetSel(c.start, c.end);
            Keys(edit, c.keys);
            EXPECT_EQ(c.out, Text(edit));
            // The extra parentheses keep the preprocessor from splitting the braces at the comma
            // into two macro arguments.
            EXPECT_EQ((Sel{c.outStart, c.outEnd}), Selection(edit));
            EXPECT_EQ(c.beeps, g_nBeeps);
            // Closes the window now instead of in TearDown, so that the windows of all cases do
            // not pile up on the parent.
            edit.DestroyWindow();
        }
    }
}

// In a masked field both keys put the placeholder back and never shift the rest of the text; in a
// plain field they remove characters, in overwrite mode too.
TEST_F(MaskEditTest, BackspaceAndDelete)
{
    struct Case {
        LPCSTR what;
        LPCSTR pattern;
        BOOL overwrite;
        LPCSTR text;
        int start;
        int end;
        LPCSTR keys;
        LPCSTR out;
        int outStart;
        int outEnd;
        int beeps;
    };
    // The mixed case, step by step from "12-34" with the caret at 3: Backspace gives "10-34" at 1,
    // Backspace "00-34" at 0, typing 9 "90-34" at 1, Delete resets the 0 and jumps the dash to 3,
    // typing 8 "90-84" at 4. Over a selection Backspace leaves the caret at its start, while
    // Delete goes one position on: 6..11 ends at 7. Backspace on the first digit has no digit
    // before it and resets that one.
    static const Case cases[] = {
        {"Backspace resets the digit before the caret", PHONE, FALSE, "(123) 456-7890", 13, 13, "{BS}",
         "(123) 456-7800", 12, 12, 0},
        {"Backspace goes back over the literals", PHONE, FALSE, "(123) 456-7890", 6, 6, "{BS}",
         "(120) 456-7890", 3, 3, 0},
        {"Backspace on the first digit resets it", PHONE, FALSE, "(123) 456-7890", 1, 1, "{BS}",
         "(023) 456-7890", 1, 1, 0},
        {"Backspace over a selection resets it", PHONE, FALSE, "(123) 456-7890", 2, 8, "{BS}",
         "(100) 006-7890", 2, 2, 0},
        {"Delete resets the digit and moves on", PHONE, FALSE, "(123) 456-7890", 1, 1, "{DEL}",
         "(023) 456-7890", 2, 2, 0},
        {"Delete on the third digit moves over ') '", PHONE, FALSE, "(123) 456-7890", 3, 3, "{DEL}",
         "(120) 456-7890", 6, 6, 0},
        {"Delete over a selection", PHONE, FALSE, "(123) 456-7890", 6, 11, "{DEL}", "(123) 000-0890", 7, 7, 0},
        {"Delete at the end of the field beeps", PHONE, FALSE, "(123) 456-7890", 14, 14, "{DEL}",
         "(123) 456-7890", 14, 14, 1},
        {"Backspace, Delete and typing", "DD-DD", FALSE, "12-34", 3, 3, "{BS}{BS}9{DEL}8", "90-84", 4, 4, 0},
        {"plain Backspace", NULL, FALSE, "hello", 5, 5, "{BS}{BS}", "hel", 3, 3, 0},
        {"plain Backspace at the start", NULL, FALSE, "hello", 0, 0, "{BS}", "hello", 0, 0, 0},
        {"plain Backspace over a selection", NULL, FALSE, "hello", 1, 4, "{BS}", "ho", 1, 1, 0},
        {"plain Delete", NULL, FALSE, "hello", 0, 0, "{DEL}{DEL}", "llo", 0, 0, 0},
        {"plain Delete at the end", NULL, FALSE, "hello", 5, 5, "{DEL}", "hello", 5, 5, 0},
        {"overwrite Backspace still deletes", NULL, TRUE, "hello", 5, 5, "{BS}", "hell", 4, 4, 0},
        {"overwrite Delete still deletes", NULL, TRUE, "hello", 0, 0, "{DEL}", "ello", 0, 0, 0},
    };
    for (DWORD dwStyle : EDIT_STYLES) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " (style " << std::hex << dwStyle << ")");
            g_nBeeps = 0;
            SetOverwrite(c.overwrite);
            CMaskEdit& edit = MakeEdit(c.pattern, NULL, dwStyle);
            edit.SetWindowText(c.text);
            edit.SetSel(c.start, c.end);
            Keys(edit, c.keys);
            EXPECT_EQ(c.out, Text(edit));
            EXPECT_EQ((Sel{c.outStart, c.outEnd}), Selection(edit));
            EXPECT_EQ(c.beeps, g_nBeeps);
            edit.DestroyWindow();
        }
    }
}

TEST_F(MaskEditTest, EditsSetTheModifiedFlagOnlyWhenTheTextChanges)
{
    CMaskEdit& edit = MakeEdit("DDD");
    edit.SetWindowText("123");
    edit.SetSel(0, 0);
    // The 1 replaces an equal 1 and moves the caret to position 1; the x is refused there. The 5
    // typed later therefore replaces the 2 and gives "153".
    Keys(edit, "1x");
    EXPECT_EQ("123", Text(edit));
    EXPECT_FALSE(edit.GetModify()) << "the same digit and a rejected one change nothing";
    Keys(edit, "5");
    EXPECT_EQ("153", Text(edit));
    EXPECT_TRUE(edit.GetModify());
}

TEST_F(MaskEditTest, SetTextIntoAMaskedField)
{
    CMaskEdit& edit = MakeEdit("DDD");
    edit.SetSel(0, 0);
    Keys(edit, "4");
    // The flag has to be set at this point, or the check after SetWindowText would not show that
    // setting the text clears it.
    ASSERT_TRUE(edit.GetModify());

    // Text beyond the mask is cut off; text that is too short is filled up from the template, as
    // the "7" below becomes "700".
    edit.SetWindowText("12345");
    EXPECT_EQ("123", Text(edit));
    EXPECT_FALSE(edit.GetModify());
    EXPECT_EQ(3u, edit.GetLimitText());

    edit.SetWindowText("7");
    EXPECT_EQ("700", Text(edit));
    EXPECT_FALSE(edit.GetModify());

    edit.SendMessage(WM_SETTEXT, 0, 0);   // a NULL text is an empty one
    EXPECT_EQ("000", Text(edit));

    // Characters are matched by position: the 'a' falls on the middle digit, is refused there and
    // leaves the placeholder, and the last 9 keeps its place.
    edit.SetText("9a9");
    EXPECT_EQ("909", Text(edit));
}

TEST_F(MaskEditTest, SetMaskOnAWindowMasksItsText)
{
    CMaskEdit& edit = MakeEdit();
    edit.SetWindowText("12ab");
    edit.SetModify(TRUE);
    // The old text is laid over the mask by position: 1 and 2 fit, 'a' falls on the dash and 'b'
    // on a digit, so both are lost and the result is "12-00".
    EXPECT_TRUE(edit.SetMask("DD-DD", NULL));
    EXPECT_EQ("12-00", Text(edit));
    EXPECT_EQ(5u, edit.GetLimitText());
    EXPECT_FALSE(edit.GetModify());
    EXPECT_TRUE(edit.IsOverwrite());

    // Taking the mask away keeps the text as shown, literals and placeholders included, and lifts
    // the limit so that more can be typed.
    EXPECT_TRUE(edit.SetMask(NULL, NULL));
    EXPECT_EQ("12-00", Text(edit));
    EXPECT_LT(5u, edit.GetLimitText());
    EXPECT_FALSE(edit.IsOverwrite());
    edit.SetSel(5, 5);
    Keys(edit, "xyz");
    EXPECT_EQ("12-00xyz", Text(edit));

    // The text already present wins over the default: the first three characters of "12-00xyz"
    // stay, as L takes digits and the dash as well.
    EXPECT_TRUE(edit.SetMask("LLL", "abc"));
    EXPECT_EQ("12-", Text(edit));
    edit.SetWindowText("");
    EXPECT_EQ("abc", Text(edit)) << "the default text fills empty positions";
}

// The grid sets the mask of its editor on every move; the same mask again changes nothing.
TEST_F(MaskEditTest, TheSameMaskAgainLeavesTheFieldAsItIs)
{
    // The cast gives both list elements the same type, which the loop needs to deduce the list.
    for (const char* pszMask : {"DD-DD", static_cast<const char*>(NULL)}) {
        SCOPED_TRACE(pszMask != NULL ? pszMask : "no mask");
        CMaskEdit& edit = MakeEdit();
        EXPECT_TRUE(edit.SetMask(pszMask, NULL));
        edit.SetWindowText("12-34");
        edit.SetSel(1, 3);
        edit.SetModify(TRUE);
        // A foreign limit shows that the second SetMask still sets the limit, even though it
        // leaves text, selection and modified flag alone.
        edit.SetLimitText(9);
        EXPECT_TRUE(edit.SetMask(pszMask, NULL));
        EXPECT_EQ("12-34", Text(edit));
        EXPECT_EQ((Sel{1, 3}), Selection(edit));
        EXPECT_TRUE(edit.GetModify());
        if (pszMask != NULL)
            EXPECT_EQ(5u, edit.GetLimitText()) << "the limit is the mask's again";
        else
            EXPECT_LT(9u, edit.GetLimitText()) << "no mask lifts the limit again";
    }
}

TEST_F(MaskEditTest, MoveCaretSelectsFromTheTarget)
{
    CMaskEdit& edit = MakeEdit(PHONE);
    // The arguments are a start position, a direction and a length to select. One step forward
    // from 3 skips the literals at 4 and 5, so the target is 6 and the selection 6..8.
    EXPECT_EQ(6, edit.MoveCaret(3, 1, 2));
    EXPECT_EQ((Sel{6, 8}), Selection(edit));
    // Position 1 is the first digit, so there is nothing to go back to: the result is -1 and the
    // selection is not touched.
    EXPECT_EQ(-1, edit.MoveCaret(1, -1, 0));
    EXPECT_EQ((Sel{6, 8}), Selection(edit)) << "no editable position before: the selection stays";
    EXPECT_EQ(1, edit.GetFirstEditPos());
    // The end is the position after the last editable one, not the last one itself.
    EXPECT_EQ(14, edit.GetEditEnd());

    // Without a mask each position is editable, so the same call moves by exactly one character.
    CMaskEdit& plain = MakeEdit();
    plain.SetWindowText("hello");
    plain.SetSel(1, 1);
    EXPECT_EQ(5, plain.GetEditEnd());
    EXPECT_EQ(0, plain.GetFirstEditPos());
    EXPECT_EQ(2, plain.MoveCaret(1, 1, 2));
    EXPECT_EQ((Sel{2, 4}), Selection(plain));
}

// Tries keys, paste and clear one after another, because each reaches the text by its own way and
// has to respect the style by itself.
TEST_F(MaskEditTest, ReadOnlyFieldIsNotEdited)
{
    CMaskEdit& edit = MakeEdit("DDD", NULL, ES_READONLY);
    edit.SetWindowText("123");
    edit.SetSel(0, 0);
    Keys(edit, "9{DEL}");
    EXPECT_EQ("123", Text(edit));
    // There must be text to paste, or an unchanged field would prove nothing.
    ASSERT_TRUE(PutClipboardText("456"));
    edit.Paste();
    edit.SetSel(0, 2);
    edit.Clear();
    EXPECT_EQ("123", Text(edit));
    EXPECT_FALSE(edit.GetModify());
}

// Starts each test with a known text on the clipboard, so that a test can show that an operation
// left the clipboard alone.
class MaskEditClipboardTest : public MaskEditTest
{
protected:
    void SetUp() override
    {
        MaskEditTest::SetUp();
        ASSERT_TRUE(PutClipboardText("(before)"));
    }
};

TEST_F(MaskEditClipboardTest, CopyTakesTheSelectionAsShown)
{
    CMaskEdit& edit = MakeEdit(PHONE);
    edit.SetWindowText("(12");
    // The text set above is completed to "(120) 000-0000"; positions 0 to 6 of it are "(120) 0".
    edit.SetSel(0, 7);
    // The message answers 1 when something was copied and 0 when nothing was selected; WM_CUT and
    // WM_CLEAR answer in the same way.
    EXPECT_EQ(1, edit.SendMessage(WM_COPY));
    EXPECT_EQ("(120) 0", ClipboardText()) << "placeholders and literals are copied";
    EXPECT_EQ("(120) 000-0000", Text(edit));

    edit.SetSel(3, 3);
    EXPECT_EQ(0, edit.SendMessage(WM_COPY));
    EXPECT_EQ("(120) 0", ClipboardText()) << "nothing selected: the clipboard stays";

    edit.SetSel(9, 11);
    SetModifiers(FALSE, TRUE);
    Press(edit, VK_INSERT, 0);
    SetModifiers(FALSE, FALSE);
    EXPECT_EQ("-0", ClipboardText()) << "Ctrl+Insert copies";
}

TEST_F(MaskEditClipboardTest, CutClearsWhatItCopied)
{
    CMaskEdit& plain = MakeEdit();
    plain.SetWindowText("hello world");
    plain.SetSel(0, 6);
    EXPECT_EQ(1, plain.SendMessage(WM_CUT));
    EXPECT_EQ("hello ", ClipboardText());
    EXPECT_EQ("world", Text(plain));
    EXPECT_EQ((Sel{0, 0}), Selection(plain));
    EXPECT_TRUE(plain.GetModify());

    // Cutting from a masked field used to move the rest of the field over the literals.
    CMaskEdit& masked = MakeEdit(PHONE);
    masked.SetWindowText("(123) 456-7890");
    // Positions 2 to 7 hold "23) 45". The digits among them go back to '0' while the literals
    // stay, so the rest of the number keeps its place: "(100) 006-7890".
    masked.SetSel(2, 8);
    SetModifiers(TRUE, FALSE);
    Press(masked, VK_DELETE, 0);   // Shift+Delete cuts
    SetModifiers(FALSE, FALSE);
    EXPECT_EQ("23) 45", ClipboardText());
    EXPECT_EQ("(100) 006-7890", Text(masked));
    EXPECT_EQ((Sel{2, 2}), Selection(masked));

    masked.SetSel(4, 4);
    EXPECT_EQ(0, masked.SendMessage(WM_CUT));
    EXPECT_EQ("23) 45", ClipboardText());
}

TEST_F(MaskEditClipboardTest, ClearReturnsMaskedPositionsToTheTemplate)
{
    CMaskEdit& masked = MakeEdit(PHONE);
    masked.SetWindowText("(123) 456-7890");
    // The range ends before the dash at 9, so just the three digits 6 to 8 are reset and the caret
    // stays at 6.
    masked.SetSel(6, 9);
    EXPECT_EQ(1, masked.SendMessage(WM_CLEAR));
    EXPECT_EQ("(123) 000-7890", Text(masked));
    EXPECT_EQ((Sel{6, 6}), Selection(masked));
    EXPECT_TRUE(masked.GetModify());

    masked.SetSel(0, 14);
    SetModifiers(FALSE, TRUE);
    Press(masked, VK_DELETE, 0);   // Ctrl+Delete clears
    SetModifiers(FALSE, FALSE);
    EXPECT_EQ("(000) 000-0000", Text(masked));
    EXPECT_EQ((Sel{1, 1}), Selection(masked)) << "the caret goes to the first editable position";

    CMaskEdit& plain = MakeEdit();
    plain.SetWindowText("hello");
    plain.SetSel(1, 3);
    plain.Clear();
    EXPECT_EQ("hlo", Text(plain));
    plain.SetSel(1, 1);
    EXPECT_EQ(0, plain.SendMessage(WM_CLEAR));
    EXPECT_EQ("(before)", ClipboardText()) << "clearing never touches the clipboard";
}

// Pasting leaves the caret at the start of the pasted text, not behind it, in plain and masked
// fields alike.
TEST_F(MaskEditClipboardTest, PasteReplacesTheSelection)
{
    struct Case {
        LPCSTR what;
        LPCSTR pattern;
        BOOL overwrite;
        LPCSTR text;
        int start;
        int end;
        LPCSTR clip;
        LPCSTR out;
        int caret;
    };
    // In overwrite mode the pasted text takes the place of as many characters: "EY" at 1 turns
    // "hello" into "hEYlo". A masked field fills position by position: in "DDD" with "123",
    // "98765" at 1 has room for two digits and gives "198". A refused character still uses up its
    // position, so "9x9" becomes 909.
    static const Case cases[] = {
        {"insert at the caret", NULL, FALSE, "hello", 5, 5, " world", "hello world", 5},
        {"insert over a selection", NULL, FALSE, "hello", 1, 4, "ipp", "hippo", 1},
        {"overwrite after the caret", NULL, TRUE, "hello", 1, 1, "EY", "hEYlo", 1},
        {"overwrite a selection", NULL, TRUE, "hello world", 3, 5, "XY", "helXY world", 3},
        {"masked: overwrites digits", PHONE, FALSE, "", 1, 1, "555", "(555) 000-0000", 1},
        {"masked: rejected characters become placeholders", PHONE, FALSE, "(123) 456-7890", 6, 6, "9x9",
         "(123) 909-7890", 6},
        {"masked: cut to the field's length", "DDD", FALSE, "123", 1, 1, "98765", "198", 1},
        {"masked: on a literal the caret goes on", PHONE, FALSE, "", 4, 4, "", "(000) 000-0000", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOverwrite(c.overwrite);
        ASSERT_TRUE(PutClipboardText(c.clip));
        CMaskEdit& edit = MakeEdit(c.pattern);
        edit.SetWindowText(c.text);
        edit.SetSel(c.start, c.end);
        EXPECT_EQ(1, edit.SendMessage(WM_PASTE));
        EXPECT_EQ(c.out, Text(edit));
        EXPECT_EQ((Sel{c.caret, c.caret}), Selection(edit)) << "the caret goes to the start of the pasted text";
        EXPECT_TRUE(edit.GetModify());
        edit.DestroyWindow();
    }
}

TEST_F(MaskEditClipboardTest, PasteByKeysAndWithoutText)
{
    CMaskEdit& masked = MakeEdit("DD-DD");
    ASSERT_TRUE(PutClipboardText("42"));
    masked.SetSel(3, 3);
    SetModifiers(TRUE, FALSE);
    Press(masked, VK_INSERT, 0);   // Shift+Insert pastes
    SetModifiers(FALSE, FALSE);
    EXPECT_EQ("00-42", Text(masked));

    masked.SetSel(0, 0);
    Keys(masked, "{^V}");   // Ctrl+V reaches the paste, it is no character of the field
    EXPECT_EQ("42-42", Text(masked));
    // Ctrl+V also sends the character 0x16. A beep would show that the field had tried it as a
    // digit.
    EXPECT_EQ(0, g_nBeeps);

    ASSERT_TRUE(PutClipboardText(NULL));
    masked.SetSel(0, 0);
    // An emptied clipboard has no text format at all, so the paste reports 0 and the field keeps
    // its text.
    EXPECT_EQ(0, masked.SendMessage(WM_PASTE));
    EXPECT_EQ("42-42", Text(masked));
}

TEST_F(MaskEditClipboardTest, PasteKeepsThePlainTextLimit)
{
    CMaskEdit& plain = MakeEdit();
    plain.LimitText(5);
    plain.SetWindowText("abc");
    plain.SetSel(3, 3);
    ASSERT_TRUE(PutClipboardText("defgh"));
    // Only two more characters fit under the limit of 5, so "defgh" is cut to "de" rather than
    // refused.
    plain.Paste();
    EXPECT_EQ("abcde", Text(plain));
}

// Undo swaps the current text with a saved one, so calling it twice leads back to where it began.
TEST_F(MaskEditTest, UndoSequences)
{
    struct Case {
        LPCSTR what;
        LPCSTR pattern;
        BOOL overwrite;
        LPCSTR text;     // set from outside
        int caret;
        LPCSTR keys;
        LPCSTR typed;    // after the keys
        LPCSTR undone;   // after the first undo
    };
    // Two behaviours stand side by side. With plain inserting the saved text stays the one set
    // from outside, so one undo takes back all the typing. In overwrite mode and in masked fields
    // the saved text is renewed with each edit, so the first undo leaves the text as it is,
    // although it still succeeds and selects everything.
    static const Case cases[] = {
        {"plain typing goes back to the text set from outside", NULL, FALSE, "start", 5, "xyz", "startxyz", "start"},
        {"plain Backspace and Delete", NULL, FALSE, "start", 2, "{BS}{DEL}", "srt", "start"},
        {"plain overwrite follows every edit", NULL, TRUE, "start", 0, "ST", "STart", "STart"},
        {"masked typing follows every edit", "DDD", FALSE, "123", 0, "9", "923", "923"},
        {"masked Delete follows every edit", "DDD", FALSE, "123", 1, "{DEL}", "103", "103"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOverwrite(c.overwrite);
        CMaskEdit& edit = MakeEdit(c.pattern);
        edit.SetWindowText(c.text);
        edit.SetSel(c.caret, c.caret);
        Keys(edit, c.keys);
        ASSERT_EQ(c.typed, Text(edit));
        EXPECT_TRUE(edit.CanUndo());
        EXPECT_TRUE(edit.Undo());
        EXPECT_EQ(c.undone, Text(edit));
        EXPECT_EQ((Sel{0, static_cast<int>(strlen(c.undone))}), Selection(edit)) << "undo selects everything";
        EXPECT_TRUE(edit.GetModify());
        EXPECT_TRUE(edit.Undo());
        EXPECT_EQ(c.typed, Text(edit)) << "a second undo swaps back";
        edit.DestroyWindow();
    }
}

// Undo has two ways to have nothing to give back: no text was ever set from outside, or the buffer
// was emptied. In both it returns FALSE and leaves the text alone.
TEST_F(MaskEditTest, UndoBufferCanBeEmptied)
{
    CMaskEdit& fresh = MakeEdit();
    Keys(fresh, "abc");
    EXPECT_FALSE(fresh.CanUndo()) << "no text was ever set";
    EXPECT_FALSE(fresh.Undo());
    EXPECT_EQ("abc", Text(fresh));

    CMaskEdit& edit = MakeEdit();
    edit.SetWindowText("one");
    edit.SetSel(3, 3);
    Keys(edit, "two");
    edit.EmptyUndoBuffer();
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_FALSE(edit.Undo());
    EXPECT_EQ("onetwo", Text(edit));
}

TEST_F(MaskEditTest, OverwriteModeIsSharedByAllControls)
{
    CMaskEdit& first = MakeEdit();
    CMaskEdit& second = MakeEdit();
    CMaskEdit& masked = MakeEdit("DD");
    second.SetWindowText("hello");
    EXPECT_FALSE(first.IsOverwrite());
    EXPECT_FALSE(second.IsOverwrite());
    EXPECT_TRUE(masked.IsOverwrite()) << "a masked field always overwrites";

    // Insert is a toggle. Pressed in one control it switches the others as well, and pressing it
    // in the second one below switches back; the masked field overwrites in either state.
    Keys(first, "{INS}");
    EXPECT_TRUE(CMaskEdit::GetOverwriteMode());
    EXPECT_TRUE(first.IsOverwrite());
    EXPECT_TRUE(second.IsOverwrite());
    EXPECT_EQ("", Text(first)) << "Insert types nothing";

    second.SetSel(0, 0);
    Keys(second, "J");
    EXPECT_EQ("Jello", Text(second));

    Keys(second, "{INS}");
    EXPECT_FALSE(first.IsOverwrite());
    EXPECT_FALSE(second.IsOverwrite());
    EXPECT_TRUE(masked.IsOverwrite());
    Keys(second, "J");
    EXPECT_EQ("JJello", Text(second));
}

// Adds a font whose character sizes the tests can measure for themselves, and activates the
// parent, since a caret exists only in a window that has the focus.
class MaskEditCaretTest : public MaskEditTest
{
protected:
    void SetUp() override
    {
        MaskEditTest::SetUp();
        ::SetActiveWindow(m_hParent);
        // A negative height asks for the character height without internal leading, so the cell is
        // taller than 14; this is why FontHeight measures it instead of using the number.
        m_font = ::CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        ASSERT_TRUE(m_font != NULL);
    }

    void TearDown() override
    {
        // The base class destroys the controls first; the font may be deleted only when no control
        // uses it any more.
        MaskEditTest::TearDown();
        ::DeleteObject(m_font);
    }

    // The caret's rectangle in the control's client coordinates; empty when it has none.
    static RECT CaretRect(HWND hWnd)
    {
        GUITHREADINFO info;
        memset(&info, 0, sizeof(info));
        // GetGUIThreadInfo fails unless the structure's size is filled in.
        info.cbSize = sizeof(info);
        RECT rect = {0, 0, 0, 0};
        // A thread has one caret at most, so its owner is compared too: a caret in another window
        // counts as none for this control.
        if (::GetGUIThreadInfo(::GetCurrentThreadId(), &info) && info.hwndCaret == hWnd)
            rect = info.rcCaret;
        return rect;
    }

    // Measures on a screen DC with the same font, to get an expected width that does not come from
    // the control. The old font is selected back before the DC is released.
    int CharWidth(char ch) const
    {
        HDC hdc = ::GetDC(NULL);
        HGDIOBJ old = ::SelectObject(hdc, m_font);
        INT nWidth = 0;
        ::GetCharWidth32A(hdc, static_cast<unsigned char>(ch), static_cast<unsigned char>(ch), &nWidth);
        ::SelectObject(hdc, old);
        ::ReleaseDC(NULL, hdc);
        return nWidth;
    }

    int FontHeight() const
    {
        HDC hdc = ::GetDC(NULL);
        HGDIOBJ old = ::SelectObject(hdc, m_font);
        TEXTMETRICA tm;
        ::GetTextMetricsA(hdc, &tm);
        ::SelectObject(hdc, old);
        ::ReleaseDC(NULL, hdc);
        return tm.tmHeight;
    }

    HFONT m_font = NULL;
};

TEST_F(MaskEditCaretTest, BlockCaretInOverwriteModeLineCaretOtherwise)
{
    CMaskEdit& edit = MakeEdit();
    edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
    // A wide and a narrow letter, so that a block that failed to change its width between them
    // would be noticed.
    edit.SetWindowText("Wi");
    edit.SetSel(0, 0);
    edit.SetFocus();
    ASSERT_EQ(edit.m_hWnd, ::GetFocus());

    RECT line = CaretRect(edit.m_hWnd);
    EXPECT_EQ(::GetSystemMetrics(SM_CXBORDER), line.right - line.left) << "insert mode: a line";
    EXPECT_EQ(FontHeight(), line.bottom - line.top);

    Keys(edit, "{INS}");
    RECT block = CaretRect(edit.m_hWnd);
    EXPECT_EQ(CharWidth('W'), block.right - block.left) << "overwrite mode: a block over 'W'";
    EXPECT_EQ(FontHeight(), block.bottom - block.top);

    Keys(edit, "{RIGHT}");
    RECT second = CaretRect(edit.m_hWnd);
    EXPECT_EQ(CharWidth('i'), second.right - second.left) << "the block follows the character";
    EXPECT_LT(block.left, second.left);

    Keys(edit, "{RIGHT}");
    // The caret is now behind the "i" at position 2. With no character to cover, it falls back to
    // the line even though overwrite mode is still on.
    RECT end = CaretRect(edit.m_hWnd);
    EXPECT_EQ(::GetSystemMetrics(SM_CXBORDER), end.right - end.left) << "no character under the caret";

    edit.SetSel(0, 1);
    Keys(edit, "{+RIGHT}");
    RECT selected = CaretRect(edit.m_hWnd);
    EXPECT_EQ(::GetSystemMetrics(SM_CXBORDER), selected.right - selected.left) << "a selection: a line";

    ::SetFocus(m_hParent);
    RECT none = CaretRect(edit.m_hWnd);
    EXPECT_TRUE(::IsRectEmpty(&none)) << "the caret goes with the focus";
}

// A masked field shows the block without Insert being pressed, as it overwrites in any mode. Here
// the font arrives when the field already has the focus, the reverse of the order in the test
// above.
TEST_F(MaskEditCaretTest, MaskedFieldShowsABlockAndTheHeightFitsTheClient)
{
    CMaskEdit& edit = MakeEdit("DD");
    edit.SetFocus();
    ASSERT_EQ(edit.m_hWnd, ::GetFocus());
    edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
    edit.SetSel(0, 0);
    Keys(edit, "{HOME}");
    RECT block = CaretRect(edit.m_hWnd);
    EXPECT_EQ(CharWidth('0'), block.right - block.left);

    CRect client;
    edit.GetClientRect(&client);
    edit.SetWindowPos(NULL, 0, 0, 100, 12, SWP_NOMOVE | SWP_NOZORDER);
    edit.GetClientRect(&client);
    ASSERT_GT(client.Height(), 0);
    // Makes sure the window really is lower than the font; otherwise the last check would not show
    // that the caret's height is cut down to the client area.
    ASSERT_LT(client.Height(), FontHeight());
    Keys(edit, "{HOME}");
    RECT low = CaretRect(edit.m_hWnd);
    EXPECT_EQ(client.Height(), low.bottom - low.top);
}

// Each UTF-16 unit as the wide message loop delivers it to a Unicode window.
void TypeWide(CMaskEdit& edit, const CWideString& text)
{
    // A character outside the basic plane arrives as two messages, one for each half, and the
    // control has to join them itself. No key messages are sent.
    for (WCHAR w : text)
        ::SendMessageW(edit.m_hWnd, WM_CHAR, w, 1);
}

// Typed into an ANSI window, 'ż' arrived as 'z' and 'П' as '?' before the program saw them.
TEST_F(MaskEditClipboardTest, UnicodeTextIsTypedPastedAndCopiedExactly)
{
    // The tail that is left after overwriting shows how many characters were replaced. No test
    // text may have more than these 36 characters, or substr below would throw.
    const CWideString kBefore = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (const TTypedText& c : kTypedTexts) {
        SCOPED_TRACE(c.what);
        CWideString text = c.text;
        CMaskEdit& typed = MakeEdit();
        TypeWide(typed, text);
        EXPECT_EQ(Escaped(text), Escaped(typed.GetText())) << "typed";
        EXPECT_TRUE(::IsWindowUnicode(typed.m_hWnd));

        CMaskEdit& pasted = MakeEdit();
        pasted.SetWindowText("<>");
        pasted.SetSel(1, 1);
        ASSERT_TRUE(PutClipboardWide(text));
        EXPECT_EQ(1, pasted.SendMessage(WM_PASTE));
        EXPECT_EQ(Escaped(L"<" + text + L">"), Escaped(pasted.GetText())) << "pasted";

        // Selections count UTF-16 units, so a surrogate pair adds two to the end.
        pasted.SetSel(1, 1 + static_cast<int>(text.size()));
        EXPECT_EQ(1, pasted.SendMessage(WM_COPY));
        EXPECT_EQ(Escaped(text), Escaped(ClipboardWide())) << "copied";

        // Overwrite mode: each character takes the place of one (a surrogate pair of one as well).
        SetOverwrite(TRUE);
        CMaskEdit& over = MakeEdit();
        over.SetWindowText(kBefore.c_str());
        over.SetSel(0, 0);
        TypeWide(over, text);
        size_t nCharacters = 0;
        // Counts characters rather than units by skipping the second half of each pair: two
        // letters and one pair are 4 units but 3 characters, so the expected text goes on with
        // kBefore from 'D'.
        for (size_t i = 0; i < text.size(); ++i)
            nCharacters += IS_LOW_SURROGATE(text[i]) && i > 0 && IS_HIGH_SURROGATE(text[i - 1]) ? 0 : 1;
        EXPECT_EQ(Escaped(text + kBefore.substr(nCharacters)), Escaped(over.GetText())) << "overwritten";
        SetOverwrite(FALSE);
        // Destroys the three controls of this round; the references typed, pasted and over are not
        // valid after this.
        m_edits.clear();
    }
    EXPECT_EQ(0, g_nBeeps);
}

// A masked field holds only characters of the code page: any other beeps and changes nothing.
TEST_F(MaskEditClipboardTest, MaskedFieldRefusesCharactersOutsideTheCodePage)
{
    CMaskEdit& edit = MakeEdit("LLLL");
    edit.SetSel(0, 0);
    // The second character beeps and leaves its position blank, so one beep is counted and the
    // caret does not matter for the next steps, which set it again.
    TypeWide(edit, L"\u00E9\u017C");
    EXPECT_EQ(Escaped(L"\u00E9   "), Escaped(edit.GetText())) << "'\u00E9' is taken, '\u017C' is not";
    EXPECT_EQ(1, g_nBeeps);

    // The x and the y would fit on their own, but one character outside the code page makes the
    // whole paste fail, with a single beep.
    ASSERT_TRUE(PutClipboardWide(L"x\u0416y"));
    edit.SetSel(1, 1);
    edit.SendMessage(WM_PASTE);
    EXPECT_EQ(Escaped(L"\u00E9   "), Escaped(edit.GetText())) << "a paste holding '\u0416' is refused whole";
    EXPECT_EQ(2, g_nBeeps);

    ASSERT_TRUE(PutClipboardWide(L"\u0153\u20AC"));
    edit.SetSel(1, 1);
    edit.SendMessage(WM_PASTE);
    EXPECT_EQ(Escaped(L"\u00E9\u0153\u20AC "), Escaped(edit.GetText()));
    CString ansi;
    edit.GetWindowText(ansi);
    // One byte for each position, as Windows-1252 encodes them; the expected values hold only
    // where that is the system's ANSI code page.
    EXPECT_EQ("\xE9\x9C\x80 ", std::string(ansi));
}

// An ANSI reader of the Unicode window's text gets '?' for a letter the code page lacks, never a look-alike.
TEST_F(MaskEditTest, AnsiTextOfTheWindowHasNoLookAlikes)
{
    CMaskEdit& edit = MakeEdit();
    edit.SetWindowText(L"Za\u017C\u00F3\u0142\u0107");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ("Za?\xF3??", std::string(text));
    // Room for four characters and the terminator. The text is cut to fit, and the returned length
    // does not count the terminator.
    char buffer[5];
    EXPECT_EQ(4, edit.GetWindowText(buffer, sizeof(buffer)));
    EXPECT_STREQ("Za?\xF3", buffer);
}

} // namespace
