// Tests of CTarvolConsole: dictionary texts reach a terminal in its encoding and a pipe as they are.
#include "cli/CTarvolConsole.h"

#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

namespace
{

#ifndef _WIN32

TEST(TarvolConsole, AnsiInTheTerminalsCharset)
{
    const char* pszAnsi = "Fran\xE7" "ais \x80 \x93ok\x94";
    EXPECT_STREQ("Fran\xC3\xA7" "ais \xE2\x82\xAC \xE2\x80\x9Cok\xE2\x80\x9D", CTarvolConsole::ConvertAnsi(pszAnsi, "UTF-8"));
    EXPECT_STREQ("Fran\xC3\xA7" "ais", CTarvolConsole::ConvertAnsi("Fran\xE7" "ais", "utf8"));
    // Latin-9 has the euro sign at 0xA4 and no curly quotes.
    CString strLatin9 = CTarvolConsole::ConvertAnsi("\xE7 \x80", "ISO-8859-15");
    EXPECT_STREQ("\xE7 \xA4", strLatin9);
    // ASCII: nothing above 0x7F is left, and the ASCII stays.
    CString strAscii = CTarvolConsole::ConvertAnsi(pszAnsi, "ANSI_X3.4-1968");
    EXPECT_EQ(0, strAscii.Find("Fran"));
    for (int i = 0; i < strAscii.GetLength(); i++)
        EXPECT_LT(static_cast<unsigned char>(strAscii[i]), 0x80) << strAscii.GetString();
    EXPECT_STREQ("plain", CTarvolConsole::ConvertAnsi("plain", "no-such-charset"));
    EXPECT_STREQ("a?b", CTarvolConsole::ConvertAnsi("a\xE9" "b", "no-such-charset"));
}

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof(buffer))) > 0)
    {
        text.append(buffer, static_cast<size_t>(n));
        if (n < static_cast<ssize_t>(sizeof(buffer)))
            break;
    }
    return text;
}

// A real terminal (a pseudo-terminal) in a UTF-8 locale gets UTF-8; a pipe gets the file's bytes.
TEST(TarvolConsole, TerminalGetsItsEncodingAndAPipeTheBytes)
{
    const char* pszOld = getenv("LC_ALL");
    std::string strOld = pszOld != NULL ? pszOld : "";
    setenv("LC_ALL", "C.UTF-8", 1);

    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(0, grantpt(master));
    ASSERT_EQ(0, unlockpt(master));
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    FILE* pTerminal = fdopen(slave, "w");
    ASSERT_NE(nullptr, pTerminal);
    {
        CTarvolConsole console(pTerminal, pTerminal);
        console.Out("Language: " + console.Text("Fran\xE7" "ais") + "\n");
        fflush(pTerminal);
    }
    std::string shown = ReadAll(master);
    EXPECT_NE(std::string::npos, shown.find("Language: Fran\xC3\xA7" "ais")) << shown;
    fclose(pTerminal);
    close(master);

    int pipeFds[2];
    ASSERT_EQ(0, pipe(pipeFds));
    FILE* pPipe = fdopen(pipeFds[1], "w");
    ASSERT_NE(nullptr, pPipe);
    {
        CTarvolConsole console(pPipe, pPipe);
        console.Out("Language: " + console.Text("Fran\xE7" "ais") + "\n");
    }
    fclose(pPipe);
    EXPECT_EQ("Language: Fran\xE7" "ais\n", ReadAll(pipeFds[0]));
    close(pipeFds[0]);

    if (pszOld != NULL)
        setenv("LC_ALL", strOld.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

#else

// Redirected output keeps the bytes; a console would get the text through WriteConsoleW.
TEST(TarvolConsole, RedirectedOutputKeepsTheBytes)
{
    CTarvolConsole console;
    EXPECT_STREQ("Fran\xE7" "ais", console.Text("Fran\xE7" "ais"));
}

#endif

} // namespace
