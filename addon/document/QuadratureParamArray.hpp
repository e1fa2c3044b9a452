#pragma once
// The stored calculation patterns of the environment settings: each pattern
// is a document (CQuadratureParam) that holds one calculation tree. The list
// owns its patterns; a copy is a deep copy.

#include <memory>
#include <vector>

class CQuadratureParam;
class CArchive;
class CFileArchive;

class CQuadratureParamArray {
public:
    CQuadratureParamArray();
    CQuadratureParamArray(const CQuadratureParamArray& other);
    CQuadratureParamArray(CQuadratureParamArray&& other) noexcept;
    CQuadratureParamArray& operator=(const CQuadratureParamArray& other);
    CQuadratureParamArray& operator=(CQuadratureParamArray&& other) noexcept;
    ~CQuadratureParamArray();

    int GetSize() const { return static_cast<int>(m_Patterns.size()); }
    bool IsEmpty() const { return m_Patterns.empty(); }
    CQuadratureParam& operator[](int index);
    const CQuadratureParam& operator[](int index) const;
    // Appends a copy of the pattern.
    void Add(const CQuadratureParam& pattern);
    // Makes the list hold exactly `count` patterns, new ones
    // default-constructed.
    void Resize(int count);
    // Removes the pattern at that index; the later ones move up.
    void Erase(int index);
    void Clear();

    // The same number of patterns, equal place by place.
    bool operator==(const CQuadratureParamArray& other) const;
    bool operator!=(const CQuadratureParamArray& other) const { return !(*this == other); }
    // Whether the calculation trees differ: another count, or a pattern
    // whose tree differs from the one at its place.
    bool IsTreeChanged(const CQuadratureParamArray& other) const;

    // Document record: the pattern count, then per pattern its record
    // count and its tree records.
    void SerializeEnv(CArchive& archive);
    // Settings file: the pattern count, then per pattern its node count
    // and its node records.
    void Write(CFileArchive& file) const;
    void Read(CFileArchive& file);

private:
    std::vector<std::unique_ptr<CQuadratureParam>> m_Patterns;
};
