/*
 * Checks that isService accepts a service name whatever its letter case, and rejects a different
 * name and an empty string.
 */
#include "services/ServiceNicks.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra::services;

TEST(ServiceNicks, AServiceIsKnownInAnyLetterCase)
{
    EXPECT_TRUE(isService(QStringLiteral("NICK"), kNickService));
    EXPECT_TRUE(isService(QStringLiteral("memo"), kMemoService));
    EXPECT_FALSE(isService(QStringLiteral("nickserv"), kNickService));
    EXPECT_FALSE(isService(QString(), kRoomService));
}
