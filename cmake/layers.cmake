# The layers of the sources, each a folder, with the folders it may include
# from: none reaches up. Every build checks each source's includes against
# this table (checkLayers.cmake), so that an include running back up a
# layer fails the build, also where the linker would not notice.
#
#   base                      text, translations, the protocol's sizes
#   image        -> base      image files
#   platform     -> base      one interface per system service
#   runtime      -> platform  values, links, dispatch, the routing elements
#   elements, serial -> runtime   the working elements and the serial port
#   framework    -> runtime   the window layer (Windows)
#   ui           -> framework, elements   the visual elements (Windows)
#   schemes      -> elements, ui, image   the networks; the window program
#   console      -> schemes   the flasher
#   emulator, tools -> platform, image
set(QV_LAYERS
  "base:"
  "image:base"
  "platform:base"
  "runtime:base platform"
  "elements:base platform runtime serial"
  "serial:base platform runtime elements"
  "framework:base platform runtime"
  "ui:base platform runtime elements framework"
  "schemes:base platform runtime elements serial image framework ui"
  "console:base platform runtime elements serial schemes image"
  "emulator:base platform image"
  "tools:base platform image")

set(qv_layer_sources "")
foreach(entry ${QV_LAYERS})
  string(REGEX REPLACE ":.*" "" layer "${entry}")
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp ${CMAKE_SOURCE_DIR}/${layer}/*.h
    ${CMAKE_SOURCE_DIR}/${layer}/*.c)
  list(APPEND qv_layer_sources ${found})
endforeach()
set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
add_custom_command(OUTPUT ${stamp}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} "-DLAYERS=${QV_LAYERS}" -DSTAMP=${stamp}
    -P ${CMAKE_SOURCE_DIR}/cmake/checkLayers.cmake
  DEPENDS ${qv_layer_sources} ${CMAKE_SOURCE_DIR}/cmake/checkLayers.cmake ${CMAKE_SOURCE_DIR}/cmake/layers.cmake
  COMMENT "Checking that no include runs up a layer"
  VERBATIM)
add_custom_target(qv_layers ALL DEPENDS ${stamp})
