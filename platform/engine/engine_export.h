#pragma once

#include <QtCore/qglobal.h>

#if defined(ZELVARO_ENGINE_BUILD)
#define ZELVARO_ENGINE_EXPORT Q_DECL_EXPORT
#else
#define ZELVARO_ENGINE_EXPORT Q_DECL_IMPORT
#endif
