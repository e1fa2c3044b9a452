#pragma once
// Hand-made bytes of the slant-line records, for golden comparisons.

#include "geometry/ArchiveFile.hpp"
#include "library/slantline/SyasenCheckCalcKind.hpp"

namespace slanttest {

using testfiles::Bytes;
using testfiles::PutString;
using testfiles::PutValue;

// A kind with every field set apart from its default.
inline CSyasenCheckCalcKind SampleKind()
{
    CSyasenCheckCalcKind k;
    k.m_CalcType = 1;
    k.m_BegCpntType = 2;
    k.m_EndCpntType = 3;
    k.m_BegCpntLength = 1.5;
    k.m_EndCpntLength = 2.25;
    k.m_BegCutType = 1;
    k.m_EndCutType = 2;
    k.m_BegBlockType = 3;
    k.m_EndBlockType = 4;
    k.m_BegBlockLength = 4.5;
    k.m_EndBlockLength = 5.75;
    k.m_bCpntDivide = false;
    k.m_bOption = false;
    return k;
}

// The archive form: tag from version 2, block kinds and lengths before the
// flags, the cut kinds last.
inline Bytes KindArchiveBytes(const CSyasenCheckCalcKind& k, int version)
{
    Bytes b;
    if (version >= 2) PutString(b, "CSyasenCheckCalcKind");
    for (int v : {k.m_CalcType, k.m_BegCpntType, k.m_EndCpntType}) PutValue(b, v);
    for (double v : {k.m_BegCpntLength, k.m_EndCpntLength}) PutValue(b, v);
    for (int v : {k.m_BegBlockType, k.m_EndBlockType}) PutValue(b, v);
    for (double v : {k.m_BegBlockLength, k.m_EndBlockLength}) PutValue(b, v);
    PutValue<unsigned char>(b, k.m_bCpntDivide);
    PutValue<unsigned char>(b, k.m_bOption);
    for (int v : {k.m_BegCutType, k.m_EndCutType}) PutValue(b, v);
    return b;
}

// The binary record; version 0 gives the oldest layout without a version.
inline Bytes KindRecordBytes(const CSyasenCheckCalcKind& k, int version)
{
    Bytes b;
    if (version != 0) PutValue<int>(b, version);
    for (int v : {k.m_CalcType, k.m_BegCpntType, k.m_EndCpntType}) PutValue(b, v);
    for (double v : {k.m_BegCpntLength, k.m_EndCpntLength}) PutValue(b, v);
    for (int v : {k.m_BegCutType, k.m_EndCutType, k.m_BegBlockType, k.m_EndBlockType}) PutValue(b, v);
    for (double v : {k.m_BegBlockLength, k.m_EndBlockLength}) PutValue(b, v);
    if (version >= 1000) PutValue<unsigned char>(b, k.m_bCpntDivide);
    if (version >= 1001) PutValue<unsigned char>(b, k.m_bOption);
    return b;
}

} // namespace slanttest
