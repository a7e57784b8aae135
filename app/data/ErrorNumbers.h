/*
 * Defines the application's error codes as compile-time offsets from mivo::vbObjectError, so that
 * raising and testing code share one value. ApiRaise builds further numbers at run time on top of
 * the last constant.
 */
#pragma once
// Application error numbers the program raises and its handlers test.
#include <cstdint>

#include "AppError.h"

inline constexpr int32_t ERR_NULL_MESSAGE = mivo::vbObjectError + 1;
inline constexpr int32_t ERR_NOT_ERRORS_OBJECT = mivo::vbObjectError + 2;
inline constexpr int32_t ERR_GENERAL = mivo::vbObjectError + 2251;
inline constexpr int32_t ERR_LOG_FAILED = mivo::vbObjectError + 2252;
inline constexpr int32_t ERR_READ_FAILURE = mivo::vbObjectError + 2253;
inline constexpr int32_t ERR_WRITE_FAILURE = mivo::vbObjectError + 2254;
inline constexpr int32_t ERR_NO_DESCRIPTION = mivo::vbObjectError + 2255;
inline constexpr int32_t ERR_BAD_COLUMN_COUNT = mivo::vbObjectError + 2256;
inline constexpr int32_t ERR_BAD_DATA = mivo::vbObjectError + 2257;
inline constexpr int32_t ERR_BAD_MV2_FILE = mivo::vbObjectError + 2258;
// This and the next three must match ModelErrorNumber in ModelTypes.h; its static_asserts stop the
// build when only one side changes.
inline constexpr int32_t ERR_UNEXPECTED = mivo::vbObjectError + 2260;
inline constexpr int32_t ERR_MINIMISATION_FAILED = mivo::vbObjectError + 2261;
inline constexpr int32_t ERR_CONTOURS_FAILED = mivo::vbObjectError + 2262;
inline constexpr int32_t ERR_USER_CANCELLED = mivo::vbObjectError + 2263;
inline constexpr int32_t ERR_INVALID_TIME_INTERVAL = mivo::vbObjectError + 2351;
inline constexpr int32_t ERR_INVALID_NUMBER_FORMAT = mivo::vbObjectError + 2352;
// ApiRaise adds the system's code to this base, so code 2 is raised as vbObjectError + 29002.
inline constexpr int32_t ERR_API_BASE = mivo::vbObjectError + 29000;
