#pragma once

#include "platform/engine/plugin_registrar.h"

#include <QtCore/qglobal.h>

#if defined(ZELVARO_BROADCAST_PLUGIN_BUILD)
#define ZELVARO_BROADCAST_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define ZELVARO_BROADCAST_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

extern "C" {

// The registration name under which the program hands out this plug-in's registrar.
#define ZELVARO_BROADCAST_PLUGIN_NAME "ZelvaroBroadcastPluginCApi"

// Creates the broadcast plug-in with its three channels and hands it to the registrar.
ZELVARO_BROADCAST_PLUGIN_EXPORT void ZelvaroBroadcastPluginCApiRegisterWithRegistrar(
    ZelvaroPluginRegistrarRef registrar);
}
