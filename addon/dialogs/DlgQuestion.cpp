/*
 * Returns true only when DGAlert reports 1, the first of the button texts passed.
 */
#include "addon/dialogs/DlgQuestion.hpp"

#include "DG.h"

bool DlgAskYes(const GS::UniString& question)
{
    return DGAlert(DG_ERROR, GS::UniString("ソルカ", CC_UTF8), question, GS::UniString(),
                   GS::UniString("はい", CC_UTF8), GS::UniString("いいえ", CC_UTF8), GS::UniString()) == 1;
}
