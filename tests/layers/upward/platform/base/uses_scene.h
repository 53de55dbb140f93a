// A base-room header that reaches up into the scene room.
#pragma once

#include "platform/scene/engine.h"
