// A scene-room header that uses the base room below it.
#pragma once

#include "platform/base/log.h"
