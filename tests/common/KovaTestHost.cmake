# Shared test host of the network library and the libraries above it: the application interface
# installed as gpKovaInterface (KovaTestHost.h) and fake road sections (KovaFakeSections.h).
add_library(KovaTestHost STATIC ${CMAKE_CURRENT_LIST_DIR}/KovaTestHost.cpp ${CMAKE_CURRENT_LIST_DIR}/KovaTestHost.h
                                ${CMAKE_CURRENT_LIST_DIR}/KovaFakeSections.h)
target_include_directories(KovaTestHost PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(KovaTestHost PUBLIC KovaInterfaces KOVA_DB Qt5::Core Qt5::Widgets)
set_target_properties(KovaTestHost PROPERTIES AUTOMOC OFF)
