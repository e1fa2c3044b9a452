#pragma once
// The remembered visibility and lock of a layer, and the list of them that
// keeps the first state recorded for each layer, so that layers opened for
// an edit can be put back as the user had them.

#include <vector>

class CLayeyStatusParam {
public:
    CLayeyStatusParam() = default;
    CLayeyStatusParam(short layer, bool visible, bool locked) : m_Layer(layer), m_bVisible(visible), m_bLock(locked) {}

    short m_Layer = 0;
    bool m_bVisible = false;
    bool m_bLock = false;
};

class CLayeyStatusParamArray : public std::vector<CLayeyStatusParam> {
public:
    // 0 when the list holds an entry for the layer, -1 when not.
    int Search(short layer) const;
    // Appends a copy unless the layer has an entry already.
    void Add(CLayeyStatusParam& param);
    // Puts every layer back: its lock first, then its visibility.
    void Restore() const;
};
