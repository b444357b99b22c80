# Tests of the services: the advertising layer, analytics events, game services and reminders over
# controllable SDKs, and the desktop's own SDKs on a headless app.
add_library(zorvel_services_fixture STATIC tests/services/servicesFixture.cpp)
zorvel_defaults(zorvel_services_fixture)
target_link_libraries(zorvel_services_fixture PUBLIC zorvel_game GTest::gtest)

zorvel_test(services_tests
    SOURCES tests/services/adsTest.cpp tests/services/analyticsTest.cpp tests/services/gameServicesTest.cpp tests/services/remindersTest.cpp tests/services/desktopSdksTest.cpp tests/services/beforeInitTest.cpp
    LIBS zorvel_services_fixture zorvel_game)
zorvel_test(services_launch_tests
    SOURCES tests/services/launchFlowTest.cpp
    LIBS zorvel_services_fixture zorvel_startup_fixture zorvel_game)
