# Fetches Ruffle, the Flash player inside the Flash viewer, from the npm
# registry: the pinned version, checked against its pinned digest, unpacked
# into OUT_DIR (its loader, chunks, WebAssembly modules and licences). Runs at
# build time, once per build folder; the client never downloads it.
#   cmake -DNPM=<npm> -DVERSION=<x.y.z> -DSHA512=<hex> -DWORK_DIR=<dir> -DOUT_DIR=<dir> -P FetchRuffle.cmake

foreach(var NPM VERSION SHA512 WORK_DIR OUT_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "FetchRuffle.cmake: ${var} not given")
  endif()
endforeach()

set(package "@ruffle-rs/ruffle@${VERSION}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${NPM}" pack "${package}" --pack-destination "${WORK_DIR}" --ignore-scripts --loglevel=error
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 600)
file(GLOB tarball "${WORK_DIR}/*.tgz")
if(NOT result EQUAL 0 OR NOT tarball)
  message(FATAL_ERROR
    "Could not fetch ${package} from the npm registry (npm pack: ${result}).\n${errors}\n"
    "The Flash viewer plays movies with Ruffle, which the build takes from the npm "
    "registry. Check the network and npm's registry setting (npm config get registry), "
    "or build without the viewer (-DQUIBRA_FLASH_VIEWER=OFF).")
endif()

file(SHA512 "${tarball}" digest)
if(NOT digest STREQUAL SHA512)
  message(FATAL_ERROR "${package} from the npm registry does not match its pinned digest:\n"
    "  got      ${digest}\n  expected ${SHA512}\nRefusing to use it.")
endif()

file(ARCHIVE_EXTRACT INPUT "${tarball}" DESTINATION "${WORK_DIR}")
file(REMOVE_RECURSE "${OUT_DIR}")
file(GLOB files "${WORK_DIR}/package/*.js" "${WORK_DIR}/package/*.wasm" "${WORK_DIR}/package/LICENSE*")
if(NOT files)
  message(FATAL_ERROR "${package} holds none of the files the viewer needs")
endif()
file(COPY ${files} DESTINATION "${OUT_DIR}")
file(WRITE "${OUT_DIR}/VERSION" "${VERSION}\n")
file(REMOVE_RECURSE "${WORK_DIR}")
