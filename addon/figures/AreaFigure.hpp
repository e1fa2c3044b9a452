#pragma once
// What the figure kinds share: placing the kind's library part at a frame
// (position, angle, sizes A and B), writing its parameters in one edit of
// the host's list, re-placing and copying it, reading its parameters back,
// and the parameters every part takes from the common attribute record.
// A kind keeps no data of its own: the frame lives in the placed element.

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "ACAPinc.h"
#include "addon/areas/Area1Object.hpp"
#include "addon/areas/ObjectParamEdit.hpp"
#include "library/geometry/QelArea.hpp"

class CAttributeCommonParam;

// The frame of a figure in its object record.
struct CFigureFrame {
    API_Coord pos{0.0, 0.0};
    double angle = 0.0;   // radians, counter-clockwise from X
    double a = 0.0;       // metres
    double b = 0.0;       // metres
};

class CAreaFigure : public CArea1Object {
public:
    // The kind's type, its part's name and its number of line-break slots.
    CAreaFigure(CQuadratureParam* param, TYPE type, int code, CItemType1Table::ITEMTYPE mark,
                CItemType2Table::ITEMTYPE numbering, int itemNo, int crSlots);

    // A new figure of the same kind: code counter + 1, the same mark,
    // numbering and number, placed on the story by the common copy. The
    // counter moves even when the copy fails.
    int CopyObject(CQuadratureParam* param, short floor) override;
    using CArea1Object::CopyObject;

    // The name of the kind's library part.
    virtual const GS::UniChar* GetLibPartName() const = 0;
    // A new empty figure of the kind with the given identity.
    virtual std::unique_ptr<CArea1Object> NewOfKind(CQuadratureParam* param, int code,
                                                    CItemType1Table::ITEMTYPE mark,
                                                    CItemType2Table::ITEMTYPE numbering, int itemNo) const = 0;

    // Writes the kind's parameters into the list that is open; keepStyles
    // leaves out the style group. The first failing write's error.
    using ParamWriter = std::function<GSErrCode(bool keepStyles)>;

    // Creates the kind's element at the frame on the story and layer: the
    // part by name, the object defaults, A and B, the parameters written with
    // the styles (before the defaults when paramsFirst), the layer shown and
    // unlocked, the element made; in the floor plan also the user-data record
    // and an observer. The first error, nothing made after it.
    GSErrCode CreateFigureObject(CQuadratureParam* param, short floor, short layer, const CFigureFrame& frame,
                                 const ParamWriter& write, bool paramsFirst = false);
    // Opens the owner's list, writes, takes the changed list, closes it.
    static GSErrCode EditParams(API_ParamOwnerType& owner, API_GetParamsType& params, bool keepStyles,
                                const ParamWriter& write);
    // Changes the placed element to the frame with freshly written
    // parameters; a failing parameter write does not stop the change.
    GSErrCode ChangeFigureObject(CQuadratureParam* param, bool keepStyles, const CFigureFrame& frame,
                                 const ParamWriter& write);

    // The placed element read again from the host.
    GSErrCode ReadElement(API_Element& element) const;
    // A and B of the placed element; 0 when it cannot be read.
    bool ReadSizes(double& a, double& b) const;
    // A and B rounded by the current length rule (0.1 mm); 0 when unreadable.
    long long GetLength(CQuadratureParam* param);
    long long GetHeight(CQuadratureParam* param);
    // A rounded length held to 100 km either way, so that the products of
    // the area formulas stay in range whatever the element's sizes are.
    static long long FormulaLength(long long length);
    // The frame of an element record.
    static CFigureFrame FrameOf(const API_Element& element);
    // Values of the placed element's numeric parameters by name; an error
    // when the list cannot be read or a name is missing.
    GSErrCode ReadParams(std::initializer_list<std::pair<const char*, double*>> values) const;
    // The text of one of the placed element's text parameters.
    GSErrCode ReadParamText(const char* name, GS::UniString& text) const;
    // True when a text parameter differs from the drawing text of its value
    // (or cannot be read).
    bool DimTextsDiffer(CQuadratureParam* param,
                        std::initializer_list<std::pair<const char*, double>> texts) const;

    // The check of the dimension texts of A and B; false when the element
    // cannot be read (nothing to re-place).
    bool SizeTextsDiffer(CQuadratureParam* param, const char* aText, const char* bText) const;
    // Formula terms of A and "×" B.
    std::vector<GS::UniString> SizeTerms(CQuadratureParam* param) const;

    // The record of the figure's (mark, numbering) pair.
    CAttributeCommonParam& GetAttr(CQuadratureParam* param) const;
    // The text offset across a dimension line: half the dimension text size.
    double HalfDimSize(CQuadratureParam* param) const;
    // Group 1 after the kind's styles: font, sizes, fill and fill pens.
    void SetCommonStyles(CQuadratureParam* param, CObjectParamEdit& out) const;
    // A pen: the colour when positive, else the style's.
    static int PenOf(short colour, short stylePen) { return colour > 0 ? colour : stylePen; }
    // "area_symbol_pen" and "area_cont_pen".
    void SetCommonPens(CQuadratureParam* param, CObjectParamEdit& out, short colour) const;
    // "area_symbol_fig" and "area_symbol_str".
    void SetMarkTexts(CQuadratureParam* param, CObjectParamEdit& out) const;
    // Drawing and formula texts of a length rounded by the length rule.
    static GS::UniString DimText(CQuadratureParam* param, double metres);
    static GS::UniString ListText(CQuadratureParam* param, double metres);

    // Records of versions 1 (longer than 4 bytes) and 2 carry values of
    // the old layout after the common part: read and dropped.
    static void SkipOldTail(CQuadratureUserDataCore& stream, int doubles);
};

// A kind's class: new figures of the kind come from here.
template <class Kind>
class CAreaFigureKind : public CAreaFigure {
public:
    using CAreaFigure::CAreaFigure;

    std::unique_ptr<CArea1Object> NewOfKind(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                                            CItemType2Table::ITEMTYPE numbering, int itemNo) const override
    {
        return std::make_unique<Kind>(param, code, mark, numbering, itemNo);
    }
};

// The direction of a to b as cosine and sine (1, 0 for equal points), and
// the angle, atan2 of them.
void FigureDirection(const CQelCoord2D& a, const CQelCoord2D& b, double& cosine, double& sine, double& angle);
// A point (x, y) of the frame's own coordinates in the plan.
CQelCoord2D FigurePoint(const CFigureFrame& frame, double x, double y);
