// The executable's pieces tested here are not part of the game library the tests link, so they are
// compiled into the tests from this one place.
#include "app/flight_log.cpp"
#include "app/flight_recorder.cpp"
#include "app/flight_report.cpp"
#include "app/screenshots.cpp"
