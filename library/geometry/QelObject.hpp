#pragma once
// The abstract figure made of points and the abstract list of figures: code
// edits and reads any figure's points through these without knowing its class.
// Indices are 0-based; an unsupported operation or an index out of range is a
// precondition failure.

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelCoord.hpp"

#include <vector>

class CQelObject {
public:
    CQelObject() = default;
    CQelObject(const CQelObject&) = default;
    CQelObject& operator=(const CQelObject&) = default;
    virtual ~CQelObject() {}

    // Inserts after Index: the point becomes the point at Index + 1.
    virtual void InsertPoint(int Index, CQelCoord3D point) = 0;
    virtual void MovePoint(int Index, CQelCoord3D point) = 0;
    virtual void MoveZ(int Index, double z);
    virtual void SwapCoord(int Index1, int Index2) = 0;
    virtual void Append(CQelCoord3D point) = 0;
    virtual void DeletePoint(int Index) = 0;
    virtual CQelCoord3D GetCoord3D(int Index) const = 0;
    virtual CQelCoord3D GetFrontCoord3D() const;
    virtual CQelCoord3D GetBackCoord3D() const;
    virtual int GetSize() const = 0;
    virtual bool IsClosed() const = 0;
    virtual void Clear() = 0;
    virtual bool IsCenter(int Index) const;
    virtual bool IsCCW() const;
    // Translates every point in plan by to - from; heights stay.
    virtual void MoveBlock(CQelCoord2D to, CQelCoord3D from) = 0;
};

class CQelObjectArray {
public:
    CQelObjectArray() = default;
    CQelObjectArray(const CQelObjectArray&) = default;
    CQelObjectArray& operator=(const CQelObjectArray&) = default;
    virtual ~CQelObjectArray() {}

    virtual int GetSize() const = 0;
    // Valid until the list changes.
    virtual CQelObject* GetElement(int Index) = 0;
    // Appends a copy; the caller keeps its object.
    virtual void AddElement(CQelObject* pObject) = 0;
    virtual void Erase(int Index) = 0;
};

// The list interface over a vector of figures held by value, for the lists
// whose elements are one concrete figure class.
template <class T>
class CQelObjectVector : public std::vector<T>, public CQelObjectArray {
public:
    using std::vector<T>::vector;

    int GetSize() const override { return static_cast<int>(this->size()); }

    CQelObject* GetElement(int Index) override
    {
        QEL_ASSERT(0 <= Index && Index < static_cast<int>(this->size()));
        if (Index < 0 || Index >= static_cast<int>(this->size())) return nullptr;
        return static_cast<CQelObject*>(&(*this)[static_cast<size_t>(Index)]);
    }

    void AddElement(CQelObject* pObject) override
    {
        T* item = dynamic_cast<T*>(pObject);
        QEL_ASSERT(item != nullptr);
        if (item) this->push_back(*item);
    }

    void Erase(int Index) override
    {
        QEL_ASSERT(0 <= Index && Index < static_cast<int>(this->size()));
        if (0 <= Index && Index < static_cast<int>(this->size())) this->erase(this->begin() + Index);
    }
};
