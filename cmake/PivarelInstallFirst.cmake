# Included before every other install rule: the first thing an install does is choose the
# Python module's folder for its prefix (PivarelPythonDir.cmake) and note which of the
# folders it is about to fill exist already (see PivarelInstallFolders.cmake), so that
# uninstall removes only the folders the install made.
set(PIVAREL_INSTALL_PYTHONDIR "" CACHE STRING
    "Folder for the pivarelctl Python module, absolute or relative to the install prefix (default: python3's folder under the prefix)")
install(CODE "include([==[${CMAKE_CURRENT_LIST_DIR}/PivarelInstallFolders.cmake]==])
include([==[${CMAKE_CURRENT_LIST_DIR}/PivarelPythonDir.cmake]==])
pivarel_python_install_dir(\"\${CMAKE_INSTALL_PREFIX}\" [==[${PIVAREL_INSTALL_PYTHONDIR}]==] PIVAREL_PYTHON_INSTALL_DIR)
pivarel_install_record_folders([==[${PROJECT_BINARY_DIR}]==] \"\${PIVAREL_PYTHON_INSTALL_DIR}\")")
