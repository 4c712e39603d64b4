# The setup program's start-up beside a bare X11 window; setup_startup.sh
# runs them under Xvfb.
find_package(X11 REQUIRED)
add_executable(setup_startup_floor setup_startup_floor.cpp)
target_link_libraries(setup_startup_floor PRIVATE X11::X11)
add_executable(setup_startup_observer setup_startup_observer.cpp)
target_link_libraries(setup_startup_observer PRIVATE X11::X11)
