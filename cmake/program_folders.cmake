# The program's folders, bottom up, for the program's build and the fuzz targets' build alike.
#
# The main window, CVeltraDlg, is one class whose member functions are defined in the subsystem
# folders that own them (veltradlg_*.cpp): its library is declared here, once, and each folder
# adds its own files to it beside its own library.
add_library(veltra_app STATIC)

# The program's folder in the user's configuration folder (the platform maps "C:\" there).
set(PROGRAM_FOLDER_NAME "veltra" CACHE STRING "The program's folder in the user's configuration folder")

# Bottom up: a folder includes headers of its own and of the folders before it, never of one after
# it (tests/layers checks it). The main window's member files of every folder are the main window's.
set(VELTRA_FOLDERS platform resources protocol model link ui look controls edits channels routing presets app
                   packaging tools/dspsim tools/skin_review)
get_filename_component(VELTRA_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
foreach(folder IN LISTS VELTRA_FOLDERS)
  add_subdirectory(${VELTRA_ROOT}/${folder} ${CMAKE_BINARY_DIR}/${folder})
endforeach()
