/*
 * Declares the settings page for the triangle, rectangle and trapezoid styles, along with the
 * choice tables its pop-ups draw on. Each CStyleChoice pairs a code with a display text.
 * CStyleChoiceArray is a vector of these choices that can be searched either by code or by text.
 * Each of the six derived tables only supplies its own entries. The page holds non-owned pointers
 * to the three attribute records and one instance of each table. TextChoices ties each pop-up item
 * to its table and to the text field in a record that the chosen entry's text goes to.
 */
#pragma once
// Settings page of the triangle, rectangle and trapezoid styles. The area-in
// marks and per-line forms are stored as the chosen entry's text, the side
// of the trapezoid's per-line mark by its code.

#include <initializer_list>
#include <vector>

#include "addon/dialogs/DlgPageFields.hpp"

class CAreaRectAttr;
class CAreaTrapezoidAttr;
class CAreaTriangleAttr;

// One entry of a style's choice table.
class CStyleChoice {
public:
    CStyleChoice(int code, const char* utf8Text);

    GS::UniString m_Text;
    int m_Code;
};

class CStyleChoiceArray : public std::vector<CStyleChoice> {
public:
    // The two lookups run in opposite directions: SearchCode finds an entry from a stored code,
    // and SearchText finds one from a stored text.
    const CStyleChoice* SearchCode(int code) const;
    const CStyleChoice* SearchText(const GS::UniString& text) const;

protected:
    // Because this constructor is protected, only the derived tables can build a choice array,
    // each one copying its own entry list into the vector.
    CStyleChoiceArray(std::initializer_list<CStyleChoice> entries) : std::vector<CStyleChoice>(entries) {}
};

using CTriangleAreaPerlineForm = CStyleChoice;
using CTrapezoidPerlineForm = CStyleChoice;
using CTriangleAreaInType = CStyleChoice;
using CRectAreaInType = CStyleChoice;
using CTrapezoidAreaInType = CStyleChoice;
using CTrapezoidPerlineType = CStyleChoice;

class CTriangleAreaPerlineFormArray : public CStyleChoiceArray {
public:
    CTriangleAreaPerlineFormArray();
};

class CTrapezoidPerlineFormArray : public CStyleChoiceArray {
public:
    CTrapezoidPerlineFormArray();
};

class CTriangleAreaInTypeArray : public CStyleChoiceArray {
public:
    CTriangleAreaInTypeArray();
};

class CRectAreaInTypeArray : public CStyleChoiceArray {
public:
    CRectAreaInTypeArray();
};

class CTrapezoidAreaInTypeArray : public CStyleChoiceArray {
public:
    CTrapezoidAreaInTypeArray();
};

class CTrapezoidPerlineTypeArray : public CStyleChoiceArray {
public:
    CTrapezoidPerlineTypeArray();
};

class CDlgEnvironmentTab3 : public CDlgFieldsPage {
public:
    enum {
        // IDD is the page's dialog resource. The ITEM_ values are the dialog items this page
        // handles itself instead of through the field bindings.
        IDD = 32512,
        ITEM_TRI_AREA_IN = 3,
        ITEM_TRI_PERLINE_FORM = 10,
        ITEM_TRI_ROTATE = 16,
        ITEM_RECT_AREA_IN = 23,
        ITEM_TRAP_AREA_IN = 35,
        ITEM_TRAP_PERLINE_FORM = 42,
        ITEM_TRAP_PERLINE_TYPE = 44
    };

    CDlgEnvironmentTab3(CAreaTriangleAttr* triangle, CAreaRectAttr* rect, CAreaTrapezoidAttr* trapezoid);

    // These records are supplied by the caller and the page does not own them, so they must
    // outlive the page.
    CAreaTriangleAttr* m_pTriangleAttr;
    CAreaRectAttr* m_pRectAttr;
    CAreaTrapezoidAttr* m_pTrapezoidAttr;
    // There is one table per pop-up. The trapezoid per-line type table holds the side codes for
    // the trapezoid's per-line mark.
    CTriangleAreaPerlineFormArray m_TriangleAreaPerlineFormArray;
    CTrapezoidPerlineFormArray m_TrapezoidPerlineFormArray;
    CTriangleAreaInTypeArray m_TriangleAreaInTypeArray;
    CRectAreaInTypeArray m_RectAreaInTypeArray;
    CTrapezoidAreaInTypeArray m_TrapezoidAreaInTypeArray;
    CTrapezoidPerlineTypeArray m_TrapezoidPerlineTypeArray;

protected:
    void Fields(CDlgPageFields& fields) override;
    void InitOwn() override;
    void ShowOwn() override;
    bool ChangeOwn(short item) override;

private:
    // The pop-ups whose entries stand for a text field.
    struct TextChoice {
        // The dialog item ID of the pop-up.
        short item;
        // The entries offered in that pop-up; the position of the chosen entry does not matter,
        // only its text.
        const CStyleChoiceArray* table;
        // Points into one of the three attribute records, so it is valid only as long as that
        // record is.
        GS::UniString* field;
    };
    std::vector<TextChoice> TextChoices();
};
