// Loading the substitution table from DataFile.ini.
#pragma once

#include <functional>
#include <string_view>

// The message shown when DataFile.ini cannot be opened.
inline constexpr std::u16string_view kDataFileOpenError =
    u"ファイルが開けません";

// How the front end shows the loader's one message (a message box with no
// owner). Without a notifier the message goes to standard error.
using SubstitutionMessageNotifier =
    std::function<void(std::u16string_view message)>;
void SetSubstitutionMessageNotifier(SubstitutionMessageNotifier notifier);

// Opens DataFile.ini in the working directory (creating it empty when
// missing), appends its entries to g_substitutionTable and returns how many.
// When the file cannot be opened the message is shown once and 0 returned.
int LoadSubstitutionTable();
