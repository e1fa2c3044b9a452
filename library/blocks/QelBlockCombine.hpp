#pragma once
// Vertex matching used when neighbouring blocks are combined.

#include "library/blocks/QelBlockCube.hpp"

// Whether A[a] and B[b] coincide, letting a move forwards or b backwards by
// up to two vertices; moves them on success.
bool CheckCombineBlock(const CQelBlockCube& A, int& a, const CQelBlockCube& B, int& b);
// Plan point, top and bottom each within 0.001.
bool CheckCombineSameCoord(const CQelCoord3DEx& p, const CQelCoord3DEx& q);
