// The command table's entries of tarvol's export and import, and what the merges say of other formats.
#pragma once

// The two macros supply help text and command entries as preprocessor fragments that only take
// effect where they are expanded. EXCHANGE_OTHER_HELP is a run of adjacent string literals, which
// the compiler joins into one, so it can be placed next to other literals inside a longer help
// text. It ends without a comma for that reason.
#define EXCHANGE_OTHER_HELP                                                                                 \
    "OTHER may be a PO, XLIFF or TMX file (known by its content): its entries with plural\n"               \
    "forms or a context give their singular text, fuzzy and unfinished translations are not\n"            \
    "taken, and texts a dictionary file cannot hold are named and passed over.\n"

// Expands to two complete brace initialisers, each followed by a comma, so it belongs inside an
// array initialiser and further entries may follow it directly. In each entry the comma after the
// usage literal keeps usage and description two separate strings; without it they would join and
// the later fields would shift. The texts are escaped twice where a backslash is to be shown: \\n
// prints as \n. A // comment inside the macro would swallow the lines continued after it.
#define EXCHANGE_COMMANDS                                                                                    \
    { "export", 1, OPT_OUTPUT | OPT_OUTPUT_REQUIRED | OPT_LANGUAGES,                                        \
      "usage: tarvol export DICT -o OUT [--source-language CODE] [--target-language CODE]\n",               \
      "Writes the dictionary DICT to OUT in the format its name gives: .po (a gettext catalogue),\n"        \
      ".xlf or .xliff (XLIFF 1.2) or .tmx (TMX 1.4, the translated entries only), in UTF-8.\n"               \
      "The C escapes of the texts (\\n, \\t, \\\\, \\\", octal, \\x hexadecimal) are written as the\n"      \
      "characters they stand for. A catalogue marks an entry c-format when its source text has\n"            \
      "printf conversions, and fuzzy when its translation has a format error that 'tarvol check'\n"        \
      "reports (or one the catalogue compiler refuses); how many is said.\n"                               \
      "  -o OUT                  the file to write (required)\n"                                             \
      "  --source-language CODE  the language code of the source texts (default en)\n"                     \
      "  --target-language CODE  the code of the translations' language; without it the code of\n"         \
      "                          DICT's Language (\"French\" gives fr), else that text as it stands\n" },  \
    { "import", 1, OPT_OUTPUT | OPT_OUTPUT_REQUIRED, "usage: tarvol import IN -o DICT\n",                   \
      "Makes the dictionary DICT of the PO, XLIFF or TMX file IN (its format known by its content).\n"      \
      "Characters are written as the C escapes a dictionary text uses. Entries with plural forms or\n"      \
      "a context give their singular text (the first entry of a text stands); fuzzy catalogue\n"           \
      "entries and XLIFF targets not in a final state come without their translation; a text a\n"          \
      "dictionary file cannot hold (a source text starting with '[', ';' or a blank, a translation\n"      \
      "starting with ';') is named and not imported; entries with letters the ANSI code page\n"        \
      "cannot hold are named and not imported. Each of these is counted on standard error. A file\n"         \
      "that is not well-formed is named with its line and the reason, and nothing is written.\n"                \
      "  -o DICT       the dictionary to write (required)\n" },
