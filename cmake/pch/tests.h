// Precompiled for the test programs of the CI trees (FORECOURT_PCH).
#pragma once
#include "common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
