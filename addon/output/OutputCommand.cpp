/*
 * Opens the output dialog on the document and, after OK, copies the dialog's settings back, saves
 * the document and makes the output chosen.
 */
#include "addon/output/OutputCommand.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "addon/output/DlgOutputToWorksheet.hpp"
#include "platform/report/GSWriteReport.hpp"

int DoOutputCommand(CQuadratureParam& param)
{
    // There is no Excel output to open on.
    if (param.m_OutputType == CDlgOutputToWorksheet::TARGET_EXCEL)
        param.m_OutputType = CDlgOutputToWorksheet::TARGET_WORKSHEET;

    CDlgOutputToWorksheet dialog(&param);
    // Only result 1 (OK) goes on; any other result leaves the document untouched and returns 0.
    if (dialog.DoModal() != 1)
        return 0;
    param.m_FloorParamArray = dialog.m_FloorParamArray;
    param.m_NoTotalTree = dialog.m_TotalExcludeTrees;
    param.m_bTubo = dialog.m_bOutputTubo;
    param.m_OutputLayout = dialog.m_OutputLayout;
    param.m_OutputType = dialog.m_OutputTarget;
    param.m_bOutputAutoArea = dialog.m_bOutputAutoArea;
    param.m_ExcelType = dialog.m_ExcelFileType;
    // The document is saved with the new settings before any output, and saved once more after the
    // worksheet output.
    GSWriteReport(param.SaveData());

    switch (param.m_OutputType) {
    case CDlgOutputToWorksheet::TARGET_EXCEL:
        return param.ToExcel();
    case CDlgOutputToWorksheet::TARGET_WORKSHEET: {
        const int result = param.Output();
        GSWriteReport(param.SaveData());
        return result;
    }
    case CDlgOutputToWorksheet::TARGET_CSV:
        // ToCsv's result is dropped, so a CSV run always gives 0.
        param.ToCsv();
        return 0;
    default:
        return 0;
    }
}
