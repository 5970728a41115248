// The Id argument of the commands that act on one stored test.
#pragma once

#include <QStringList>
#include <cstdint>

// The single argument ID, a positive whole number; anything else is wrong usage.
int32_t TestIdArgument(const QStringList &args);
