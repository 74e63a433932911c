// What the tests of tarvol suggest share: a console that keeps what it is given, and a fixture that runs
// the command in-process in a folder of its own.
#pragma once

#include "cli/CTarvol.h"
#include "cli/CTarvolConsole.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CSuggestConsole : public CTarvolConsole
{
public:
    void Out(LPCSTR lpszText) override { m_out += lpszText; }
    void Err(LPCSTR lpszText) override { m_err += lpszText; }
    CString Text(LPCSTR lpszAnsi) override { return lpszAnsi; }
    std::string m_out;
    std::string m_err;
};

class CTarvolSuggestFixture : public ::testing::Test
{
protected:
    // Runs "tarvol suggest ARGS..."; its output is in m_console.
    int Run(const std::vector<std::string>& args)
    {
        m_console.m_out.clear();
        m_console.m_err.clear();
        std::vector<const char*> argv{ "tarvol", "suggest" };
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        CTarvol tarvol(m_console);
        return tarvol.Run(static_cast<int>(argv.size()), argv.data());
    }

    CTestFolder m_folder;
    CSuggestConsole m_console;
};
