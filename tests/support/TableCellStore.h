// The cell values a test owner keeps for a table grid: by table column, one value a row.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "tablegrid/TTableProtocol.h"

struct TTableCellStore {
    std::map<int, std::vector<int>> Ints;
    std::map<int, std::vector<std::string>> Texts;
    std::map<int, std::vector<COLORREF>> ColorValues;

    // The raw value of a cell as TGN_GETDATA answers it (a text for text columns); NULL for none.
    const void* Value(int col, int row)
    {
        std::map<int, std::vector<std::string>>::iterator t = Texts.find(col);
        if (t != Texts.end())
            return row >= 0 && row < static_cast<int>(t->second.size()) ? t->second[row].c_str() : NULL;
        std::map<int, std::vector<COLORREF>>::iterator c = ColorValues.find(col);
        if (c != ColorValues.end())
            return row >= 0 && row < static_cast<int>(c->second.size()) ? &c->second[row] : NULL;
        std::map<int, std::vector<int>>::iterator i = Ints.find(col);
        if (i != Ints.end())
            return row >= 0 && row < static_cast<int>(i->second.size()) ? &i->second[row] : NULL;
        return NULL;
    }
    // Stores what a TGN_SETDATA record carries: a text (not a change code) or a number.
    void Store(const TGridChange& change)
    {
        std::map<int, std::vector<std::string>>::iterator t = Texts.find(change.column);
        if (t != Texts.end() && change.row < static_cast<int>(t->second.size())) {
            if ((change.text & ~static_cast<INT_PTR>(0xFFFF)) != 0)
                t->second[change.row] = change.value.psz;
            return;
        }
        std::map<int, std::vector<int>>::iterator i = Ints.find(change.column);
        if (i != Ints.end() && change.row < static_cast<int>(i->second.size()))
            i->second[change.row] = change.value.i;
    }
};
