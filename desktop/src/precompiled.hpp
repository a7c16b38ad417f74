// The headers most of the application's units include, parsed once per
// build: the engine's own list, then the standard library's files, streams
// and clocks and the program's data folder. Units still include what they
// use (see qv-engine/src/engine/precompiled.hpp).
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>

#include "qv-engine/src/engine/precompiled.hpp"

#include "desktop/src/app/data.hpp"
