// The engine core in one include: objects and transforms, components and their callbacks, delayed
// calls and routines, time, scenes, random numbers, the log. See Engine.h for the frame order.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Invoke.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Notice.h"
#include "engine/core/ObjectLookup.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Str.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
