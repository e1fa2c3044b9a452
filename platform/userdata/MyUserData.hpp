#pragma once
// The add-on's element tag: a 4-byte value in the element's user data
// (record version 1), by which the add-on finds the elements it drew.

#include "ACAPinc.h"

class CMyUserDataCore {
public:
    enum TYPE : Int32 {
        TYPE_NONE = 0,
        TYPE_QUADRATURE = 700
    };

    CMyUserDataCore() { Clear(); }

    virtual GSErrCode GetUserData(const API_Elem_Head* head) = 0;
    virtual GSErrCode SetUserData(const API_Elem_Head* head) = 0;

    void Clear()
    {
        m_DataType = TYPE_NONE;
        m_DataVersion = 0;
    }

    TYPE m_DataType;
    short m_DataVersion;

protected:
    ~CMyUserDataCore() = default;
    CMyUserDataCore(const CMyUserDataCore&) = default;
    CMyUserDataCore& operator=(const CMyUserDataCore&) = default;
};

class CMyUserData : public CMyUserDataCore {
public:
    CMyUserData() = default;
    CMyUserData(const CMyUserData&) = default;
    CMyUserData& operator=(const CMyUserData&) = default;
    virtual ~CMyUserData() = default;

    GSErrCode GetUserData(const API_Elem_Head* head) override;
    GSErrCode SetUserData(const API_Elem_Head* head) override;
};
