/*
 * Binds the general options to their items through Fields. The own hooks handle what Fields does
 * not cover: the numbering radio pair and the small-length pop-up.
 */
#include "addon/dialogs/DlgEnvironmentTab2.hpp"

#include "addon/document/EnvParam.hpp"
#include "platform/dialogs/DGDlgCore.hpp"

CDlgEnvironmentTab2::CDlgEnvironmentTab2(CQuadratureParam* param, CEnvParam* env)
    : CDlgFieldsPage(IDD), m_pEnvParam(env), m_pParam(param)
{
}

void CDlgEnvironmentTab2::Fields(CDlgPageFields& fields)
{
    CEnvParam& env = *m_pEnvParam;
    fields.Check(ITEM_COMMA_CAD, env.m_bCommaDrawnLength);
    fields.Check(ITEM_COMMA_LIST, env.m_bCommaArea);
    fields.Check(ITEM_BLANK_DIGITS, env.m_bBlankAreaDecimals);
    fields.Check(ITEM_OMIT_ZERO, env.m_bOmitZeroLengthDigit);
    fields.Layer(ITEM_FIGURE_LAYER, env.m_AreaLayer);
    fields.Layer(ITEM_OUTPUT_LAYER, env.m_OutputLayer);
    // A typed factor is checked with IsTuboRateValid.
    fields.Real(ITEM_TUBO, env.m_TuboRate, &CEnvParam::IsTuboRateValid);
}

void CDlgEnvironmentTab2::InitOwn()
{
    // The four modes carry user data 0 to 3, the values stored in m_LengthNoiseMode.
    const char* const modes[] = {"処理しない", "0.01mm未満を0とする", "0.1mm未満を0とする", "1mm未満を0とする"};
    for (int mode = 0; mode < 4; ++mode)
        CDGDlgCore::PopUpInsert(m_DialogID, ITEM_NOISE, GS::UniString(modes[mode], CC_UTF8), mode);
}

void CDlgEnvironmentTab2::ShowOwn()
{
    // The two radio items mirror one flag: the first-number item is on exactly when item numbers
    // start from the first.
    DGSetItemValLong(m_DialogID, ITEM_NUMBER_NEXT, m_pEnvParam->m_bItemNoFromFirst ? 0 : 1);
    DGSetItemValLong(m_DialogID, ITEM_NUMBER_FIRST, m_pEnvParam->m_bItemNoFromFirst ? 1 : 0);
    CDGDlgCore::PopUpSelectItemUserData(m_DialogID, ITEM_NOISE, m_pEnvParam->m_LengthNoiseMode);
}

bool CDlgEnvironmentTab2::ChangeOwn(short item)
{
    if (item == ITEM_NUMBER_NEXT || item == ITEM_NUMBER_FIRST) {
        // A click on either radio reads only the first-number item.
        m_pEnvParam->m_bItemNoFromFirst = DGGetItemValLong(m_DialogID, ITEM_NUMBER_FIRST) != 0;
        return true;
    }
    if (item == ITEM_NOISE) {
        m_pEnvParam->m_LengthNoiseMode =
            static_cast<short>(CDGDlgCore::PopUpSelectedUserData(m_DialogID, ITEM_NOISE));
        return true;
    }
    // Items other than these three return false.
    return false;
}

void CDlgEnvironmentTab2::SetEnableItem()
{
    // The figure layer is always disabled, while the listed items are always enabled.
    DGDisableItem(m_DialogID, ITEM_FIGURE_LAYER);
    for (short item : {ITEM_NUMBER_NEXT, ITEM_NUMBER_FIRST, ITEM_COMMA_CAD, ITEM_COMMA_LIST, ITEM_TUBO, ITEM_NOISE})
        DGEnableItem(m_DialogID, item);
}
