#pragma once
// The rounding rules of a tree node as the edit dialogs show them: a pop-up
// of rounding types (entries carry the type code) and a pop-up of digits
// (entries carry the digit index).

#include "addon/document/RoundTypeParam.hpp"

class CQuadratureParam;

namespace dlgrule {

// Which types a type pop-up offers.
enum class Offer {
    ByStoredType,  // a real type: the three; デフォルト: it and the three; else all five
    NoDefault      // every type but デフォルト
};

void FillTypePopUp(short dialId, short item, CQuadratureParam* param, int storedType, Offer offer);
// "小数点第%d位" for every digit index offered.
void FillDigitPopUp(short dialId, short item);
// Selects the entries of the rule; a value no entry carries selects none.
void SelectRule(short dialId, short typeItem, short digitItem, const CRoundTypeItem& rule);
// The rule of the selected entries; 0 where none is selected.
CRoundTypeItem ReadRule(short dialId, short typeItem, short digitItem);

} // namespace dlgrule
