#pragma once
// The add-on's yes/no question: the alert titled "ソルカ" with "はい" and
// "いいえ"; only "はい" goes on.

#include "UniString.hpp"

bool DlgAskYes(const GS::UniString& question);
