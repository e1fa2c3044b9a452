#pragma once
// The document of one project. So far it holds what a stored calculation
// pattern of the settings needs of it; the document model grows it.

class CQuadratureParam {
public:
    bool operator==(const CQuadratureParam& other) const;
    bool operator!=(const CQuadratureParam& other) const { return !(*this == other); }
};
