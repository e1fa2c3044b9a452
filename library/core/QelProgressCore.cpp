/*
 * Starts every progress object with empty text, no phases, zero range and zero position.
 */
#include "library/core/QelProgressCore.hpp"

CQelProgressCore::CQelProgressCore() : m_pText(""), m_bUsePhase(false), m_Range(0), m_Pos(0) {}
